#pragma once

#include <string>

#include "trelk/nuk/gen/gen_export.h"
#include "trelk/nuk/gen/profiling/gen_profile_bin.h"

// Flags of the open calls. Other bits are the caller's own; they only keep the flags from being 0.
inline constexpr unsigned GEN_PB_FLAGS_IGNORED = 0;       // records neither this bin nor any opened inside it
inline constexpr unsigned GEN_PB_FLAG_ANNOUNCE = 0x100;   // posts a line at every opening and closing
inline constexpr unsigned GEN_PB_FLAG_IMMEDIATE = 0x200;  // processed at once, so that the open call returns the bin
inline constexpr unsigned GEN_PB_FLAGS_ALL = 0x7fffffff;

// Measures where a run spends its time and memory, in named intervals ("bins") that nest like a call stack.
// A name opened again under the same parent is the same bin, and its figures accumulate.
//
//     GEN_PROFILE_BINS::initialize("app", true, false);
//     {
//         GEN_PROFILER profiler("APP", "load");  // see trelk/h/gen_profile_bins_sys.h
//         load();
//     }
//     GEN_PROFILE_BINS::finalize("app", true);
//
// All bins belong to the thread that called initialize. Opens and closes on other threads, or before it, do nothing.
// Misuse, such as closing the wrong bin, is an internal error; in a customer build it ends profiling instead.
class GEN_EXPORT GEN_PROFILE_BINS {
public:
    GEN_PROFILE_BINS() = delete;

    // Binds the calling thread, reads the settings and opens the root bin, which is named after the executable.
    // `full_diagnostics` permits the trace, the flame chart and reports in the clear; `debug_messages` tells whether
    // the process shows debug messages.
    static void initialize(const char* executable_name, bool full_diagnostics, bool debug_messages);

    // Writes the reports that the settings ask for and frees all bins. Only the root may still be open, and then
    // `close_root` must be true.
    static void finalize(const char* executable_name, bool close_root);

    // Closes every open bin, then finalises.
    static void force_finalize(const char* executable_name);

    // Opens a bin under the deepest open one. Returns it when `flags` has GEN_PB_FLAG_IMMEDIATE, else null.
    // Without that flag the open and its close are queued and the texts are not copied: pass literals.
    //   group     the module name under which the bin's messages are posted; not null
    //   name      not null; "::" in it is stored as "->"
    //   tag       gathers bins from all over the tree in the tagged report; may be null
    //   user_tag  makes the bin a numbered step, announced in information messages; may be null
    static const GEN_PROFILE_BIN* open(const char* group, const char* name, unsigned flags);
    static const GEN_PROFILE_BIN* open_with_tag(const char* group, const char* name, unsigned flags, const char* tag);
    static const GEN_PROFILE_BIN* open_with_user_tag(const char* group, const char* name, unsigned flags,
                                                     const char* tag, const char* user_tag);

    // Closes the deepest open bin, which must have the given name unless that is null.
    static void close(const char* name = nullptr);

    // Closes the bins that are open inside `bin`, then `bin` itself.
    static void close_recursively(const GEN_PROFILE_BIN* bin);

    // Estimates the wall-clock time of matching bins, created from now on, as their CPU time divided by `ratio`.
    // The pattern is a "/" path from the root in which "*" stands for any number of levels. Not thread-safe.
    static void set_cpu_to_wc_estimated_ratio(const char* pattern, double ratio);

    // Tells the report files of this process from those of others with the same name. Not thread-safe.
    static void set_process_log_suffix(const std::string& suffix);

    // Writes no report files and no further lines of the open/close log. Not thread-safe.
    static void disable_process_log();

    // Fails as misuse does: the library is built without the sampling profiler.
    static void check_make_morlak_equal_1_performed();

    static std::string s_log_file_suffix;
};

// Suspends (or resumes) the recording of opens and closes for the length of a scope. Acts only on the profiling thread.
class GEN_EXPORT GEN_PROFILE_PROFILING_ON_OFF {
public:
    explicit GEN_PROFILE_PROFILING_ON_OFF(bool off);
    ~GEN_PROFILE_PROFILING_ON_OFF();

    GEN_PROFILE_PROFILING_ON_OFF(const GEN_PROFILE_PROFILING_ON_OFF&) = delete;
    GEN_PROFILE_PROFILING_ON_OFF& operator=(const GEN_PROFILE_PROFILING_ON_OFF&) = delete;

private:
    bool m_was_off = true;
};

// The deepest open bin, not counting opens and closes that are still queued; null when there is none.
GEN_EXPORT const GEN_PROFILE_BIN* gen_profile_bin_get_current_bin();
