// The calls that open and close bins. They only read the clocks and queue an event.

#include "trelk/nuk/gen/profiling/gen_profile_bins.h"

#include <utility>
#include <vector>

#include "trelk/nuk/gen/internal/gen_debug.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_events.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_impl.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_settings.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_thread.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"

using namespace GEN_PB;

int32_t GEN_PB::s_trace_depth = 0;
int64_t GEN_PB::s_immediate_open_count = 0;
int64_t GEN_PB::s_ignored_open_count = 0;

namespace {

bool s_profiling_off = false;

// The flags of the recorded opens that await their close, innermost last. The tree cannot tell them, since it lags
// behind by the queued events.
std::vector<unsigned> s_open_flags;

// The opens that await their close from the outermost ignored bin inwards; 0 outside one.
int32_t s_ignored_depth = 0;
std::string s_ignored_bin_name;

bool is_recording() {
    return on_profiling_thread() && !s_profiling_off;
}

void open_inside_ignored_bin(const char* name, unsigned flags) {
    ++s_ignored_depth;
    if (flags == GEN_PB_FLAGS_IGNORED) {
        return;
    }
    ++s_ignored_open_count;
    if (s_show_ignored_warnings) {
        gen_debug("Tried to open bin '%s' during ignored bin '%s'", name, s_ignored_bin_name.c_str());
    }
}

// A close without an open is processed at once, so that it fails where it is made.
unsigned pop_open_flags() {
    if (s_open_flags.empty()) {
        return GEN_PB_FLAGS_ALL;
    }
    const unsigned flags = s_open_flags.back();
    s_open_flags.pop_back();
    return flags;
}

}  // namespace

const GEN_PROFILE_BIN* GEN_PROFILE_BINS::open(const char* group, const char* name, unsigned flags) {
    return open_with_user_tag(group, name, flags, nullptr, nullptr);
}

const GEN_PROFILE_BIN* GEN_PROFILE_BINS::open_with_tag(const char* group, const char* name, unsigned flags,
                                                       const char* tag) {
    return open_with_user_tag(group, name, flags, tag, nullptr);
}

const GEN_PROFILE_BIN* GEN_PROFILE_BINS::open_with_user_tag(const char* group, const char* name, unsigned flags,
                                                            const char* tag, const char* user_tag) {
    if (!is_recording()) {
        return nullptr;
    }
    const MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT untracked;
    if (s_ignored_depth > 0) {
        open_inside_ignored_bin(name, flags);
        return nullptr;
    }
    if (s_debug_bins) {
        trace("Opening bin '%s:%s' with flags %x", group, name, flags);
    }
    ++s_trace_depth;
    flush_events_unless_flags_are(flags);  // before the clocks are read, to keep that work out of the new bin
    if (flags == GEN_PB_FLAGS_IGNORED) {
        s_ignored_bin_name = name;
        s_ignored_depth = 1;
        return nullptr;
    }
    s_open_flags.push_back(flags);
    queue_event({take_measures(), group, name, user_tag, GEN_PB_EVENT_OPEN, flags, tag});
    if ((flags & GEN_PB_FLAG_IMMEDIATE) == 0) {
        return nullptr;
    }
    ++s_immediate_open_count;
    return GEN_PB_IMPL::get_current_bin();
}

void GEN_PROFILE_BINS::close(const char* name) {
    if (!is_recording()) {
        return;
    }
    const MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT untracked;
    if (s_ignored_depth > 0) {
        if (--s_ignored_depth == 0) {
            --s_trace_depth;
        }
        return;
    }
    --s_trace_depth;
    if (s_debug_bins) {
        trace("Closing bin '%s'", name != nullptr ? name : "NULL");
    }
    queue_event({.measures = take_measures(), .name = name, .type = GEN_PB_EVENT_CLOSE, .flags = pop_open_flags()});
}

void GEN_PROFILE_BINS::close_recursively(const GEN_PROFILE_BIN* bin) {
    if (!is_recording()) {
        return;
    }
    const MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT untracked;
    flush_event_queue();
    gen_debug("Closing bins recursively...");
    // Counting the opens, not the bins, ends the loop even when the closes are dropped during an abnormal exit.
    for (bool reached = false; !reached && on_profiling_thread() && !s_open_flags.empty();) {
        reached = s_ignored_depth == 0 && GEN_PB_IMPL::get_current_bin() == bin;
        close(nullptr);
        flush_event_queue();
    }
    gen_debug("Finished closing bins recursively");
}

GEN_PROFILE_PROFILING_ON_OFF::GEN_PROFILE_PROFILING_ON_OFF(bool off) {
    if (on_profiling_thread()) {
        m_was_off = std::exchange(s_profiling_off, off);
    }
}

GEN_PROFILE_PROFILING_ON_OFF::~GEN_PROFILE_PROFILING_ON_OFF() {
    if (on_profiling_thread()) {
        s_profiling_off = m_was_off;
    }
}

const GEN_PROFILE_BIN* gen_profile_bin_get_current_bin() {
    return GEN_PB_IMPL::get_current_bin();
}
