#include "trelk/h/gen_profile_bins_sys.h"

#include "trelk/nuk/gen/internal/gen_check.h"

GEN_PROFILER::GEN_PROFILER(const char* group, const char* name, unsigned flags, const char* tag, const char* user_tag)
    : m_bin_name(name), m_bin(GEN_PROFILE_BINS::open_with_user_tag(group, name, flags, tag, user_tag)) {}

GEN_PROFILER::GEN_PROFILER(const GEN_PROFILER& other) : m_bin_name(other.m_bin_name), m_bin(other.m_bin) {
    GEN_CHECK(other.m_is_orig);
    other.m_is_orig = false;
}

GEN_PROFILER::~GEN_PROFILER() {
    if (m_is_orig) {
        GEN_PROFILE_BINS::close(m_bin_name);
    }
}
