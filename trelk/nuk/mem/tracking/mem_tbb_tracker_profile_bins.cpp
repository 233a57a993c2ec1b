#include "trelk/nuk/mem/tracking/internal/mem_tbb_tracker_profile_bins.h"

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/mem/internal/mem_thread_state.h"
#include "trelk/nuk/mem/mem_stats.h"
#include "trelk/nuk/mem/tracking/internal/mem_tracker.h"
#include "trelk/nuk/mem/tracking/mem_profile_bins.h"
#include "trelk/nuk/thr/thr_std_mutex.h"

namespace {

struct OPEN_REGION {
    std::uint64_t bytes_at_open;
    MEM_BASE_STATS enclosing_peak;
};

struct NESTING {
    std::vector<OPEN_REGION> regions;
    std::vector<std::string> labels;
    bool tags_are_labels = true;
};

THR_STD_MUTEX g_mutex;  // guards the nesting and the tracker's two registries

NESTING& nesting() BRENVOX_REQUIRES(g_mutex) {
    static BRENVOX_NO_DESTRUCTOR<NESTING> instance;
    return *instance;
}

class BRENVOX_SCOPED_CAPABILITY EXCLUSIVE_ACCESS {
public:
    EXCLUSIVE_ACCESS() BRENVOX_ACQUIRE(g_mutex) = default;
    ~EXCLUSIVE_ACCESS() BRENVOX_RELEASE() = default;

    EXCLUSIVE_ACCESS(const EXCLUSIVE_ACCESS&) = delete;
    EXCLUSIVE_ACCESS& operator=(const EXCLUSIVE_ACCESS&) = delete;

private:
    MEM_UNTRACKED_SCOPE m_untracked;
    THR_STD_LOCK m_lock{g_mutex};
};

bool is_label(const std::string& tag) BRENVOX_REQUIRES(g_mutex) {
    return nesting().tags_are_labels && !tag.empty() && mem_tracking_is_enabled(MEM_TRACKING_PER_LIBRARY);
}

void push_label(const std::string& tag) BRENVOX_REQUIRES(g_mutex) {
    nesting().labels.push_back(tag);
    mem_set_timeline_label(tag);
}

void pop_label(const std::string& tag) BRENVOX_REQUIRES(g_mutex) {
    std::vector<std::string>& labels = nesting().labels;
    if (!labels.empty() && labels.back() == tag) {
        labels.pop_back();
    }
    mem_set_timeline_label(labels.empty() ? std::string() : labels.back());
}

OPEN_REGION pop_region() BRENVOX_REQUIRES(g_mutex) {
    std::vector<OPEN_REGION>& stack = nesting().regions;
    MEM_CHECK(!stack.empty());
    const OPEN_REGION region = stack.back();
    stack.pop_back();
    return region;
}

}  // namespace

void mem_open_profile_bin(const std::string& name, const std::string& tag) {
    const EXCLUSIVE_ACCESS access;
    MEM_TRACKER& tracker = mem_tracker();
    if (tracker.bins_measure_totals) {
        nesting().regions.push_back({mem_get_current_bytes(), mem_enter_local_region()});
        if (is_label(tag)) {
            push_label(tag);
        }
    }
    if (tracker.bins_are_charged) {
        if (!tag.empty()) {
            tracker.tags.push(tag);
        }
        tracker.bins.push(tracker.tags.get_curr_name() + "::" + name);
    }
}

void mem_close_profile_bin(const std::string& tag, std::uint64_t* bytes_at_open, std::uint64_t* bytes_now,
                           std::uint64_t* local_peak_bytes) {
    const EXCLUSIVE_ACCESS access;
    MEM_TRACKER& tracker = mem_tracker();
    *bytes_at_open = *bytes_now = *local_peak_bytes = 0;
    if (tracker.bins_measure_totals) {
        const OPEN_REGION region = pop_region();
        *bytes_at_open = region.bytes_at_open;
        *bytes_now = mem_get_current_bytes();
        *local_peak_bytes = mem_exit_local_region(region.enclosing_peak).bytes;
        if (is_label(tag)) {
            pop_label(tag);
        }
    }
    if (tracker.bins_are_charged) {
        if (!tag.empty()) {
            tracker.tags.pop(tag);
        }
        tracker.bins.pop();
    }
}

void mem_set_timeline_label(const std::string& label) {
    const MEM_UNTRACKED_SCOPE untracked;
    mem_tracker().process_timeline.set_label(label);
}

void mem_disable_profile_bin_tag_timeline_labels() {
    const EXCLUSIVE_ACCESS access;
    nesting().labels.clear();
    nesting().tags_are_labels = false;
}

std::vector<std::string> mem_bin_names() {
    const EXCLUSIVE_ACCESS access;
    return mem_tracker().bins.names();
}

std::vector<std::string> mem_tag_names() {
    const EXCLUSIVE_ACCESS access;
    return mem_tracker().tags.names();
}
