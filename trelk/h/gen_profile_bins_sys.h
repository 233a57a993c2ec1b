#pragma once

#include "trelk/nuk/gen/gen_export.h"
#include "trelk/nuk/gen/profiling/gen_profile_bins.h"

// Keeps a profile bin open for the length of a scope:
//
//     GEN_PROFILER profiler("APP", "DESIGN::load()");
//
// The arguments are those of GEN_PROFILE_BINS::open_with_user_tag; `name` is not copied and must outlive the object.
// Harmless on any thread and while no profiling is going on.
class GEN_EXPORT GEN_PROFILER {
public:
    GEN_PROFILER(const char* group, const char* name, unsigned flags = GEN_PB_FLAGS_ALL, const char* tag = nullptr,
                 const char* user_tag = nullptr);

    // Takes over the duty to close the bin. It is an internal error when `other` has already handed it on.
    GEN_PROFILER(const GEN_PROFILER& other);
    GEN_PROFILER& operator=(const GEN_PROFILER&) = delete;

    ~GEN_PROFILER();

    // Null unless the bin was opened on the profiling thread with GEN_PB_FLAG_IMMEDIATE.
    const GEN_PROFILE_BIN* bin() const { return m_bin; }
    const GEN_PROFILE_BIN* operator->() const { return m_bin; }

private:
    mutable bool m_is_orig = true;  // this object closes the bin
    const char* m_bin_name;
    const GEN_PROFILE_BIN* m_bin;
};
