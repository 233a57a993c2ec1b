// The start of the tracker, and the exported operations that steer it and read from it.

#include <mutex>
#include <shared_mutex>

#include "trelk/nuk/mem/internal/mem_allocator.h"
#include "trelk/nuk/mem/internal/mem_check.h"
#include "trelk/nuk/mem/internal/mem_lifecycle.h"
#include "trelk/nuk/mem/internal/mem_thread_state.h"
#include "trelk/nuk/mem/tracking/internal/mem_block_maps.h"
#include "trelk/nuk/mem/tracking/internal/mem_tracker.h"
#include "trelk/nuk/mem/tracking/mem_tracking_reports.h"
#include "trelk/nuk/thr/thr_std_mutex.h"

namespace {

// Made by mem_tbb_tracker_init, which its settings need, and never destroyed; null says that tracking never started.
MEM_TRACKER* g_tracker = nullptr;
std::atomic<bool> g_abandoned;

constinit MEM_SPIN_LOCK g_mask_lock;  // also taken for changes of the mask; nothing allocates under it
constinit MEM_HOOKS g_hooks BRENVOX_GUARDED_BY(g_mask_lock){mem_on_new, mem_on_delete};

// The scopes that switch the global totals off, which may live on several threads at once.
struct UNTRACKED_SCOPES {
    std::mutex mutex;  // guards both fields; a standard mutex carries no annotation for the analysis
    int count = 0;
    bool was_on = false;  // as the first of the scopes now alive found it
};
constinit UNTRACKED_SCOPES g_untracked_scopes;

void prepare_block_maps(std::uint32_t bits) {
    const MEM_UNTRACKED_SCOPE untracked;
    if ((bits & MEM_STACK_BITS) != 0) {
        mem_prepare_origin_map();
    }
    if ((bits & MEM_TRACKING_BIN_TAGS) != 0) {
        mem_prepare_bin_map();
    }
}

}  // namespace

bool mem_tbb_tracker_is_inited() {
    return g_tracker != nullptr;
}

MEM_TRACKER& mem_tracker() {
    MEM_CHECK(mem_tbb_tracker_is_inited());
    return *g_tracker;
}

void mem_tbb_tracker_init(MEM_TRACKING_GRANULARITY mask) {
    if (mem_tbb_tracker_is_inited()) {
        return;
    }
    g_tracker = new MEM_TRACKER(mask != MEM_TRACKING_NONE);
    MEMORY_TRACKER_BASE& other_module = g_tracker->modules.record_of(MEM_OTHER);
    {
        const THR_SCOPED_LOCK lock(g_tracker->call_sites.lock);
        g_tracker->call_sites.catch_all().module_tracker = &other_module;
    }
    g_tracker->bins_measure_totals = (mask & MEM_TRACKING_ALLOC_DEALLOC) != 0;
    g_tracker->bins_are_charged = (mask & MEM_TRACKING_BIN_TAGS) != 0;
    mem_enable_tracking(mask);
    mem_apply_debug_aid_settings();
}

void mem_tbb_tracker_fini() {
    if (!g_abandoned) {
        mem_shutdown_tbb_tracking();
    }
}

void mem_tbb_tracker_abandon() {
    g_abandoned = true;
    mem_remove_tracking_hooks();
}

void mem_remove_tracking_hooks() {
    const THR_SCOPED_LOCK lock(g_mask_lock);
    g_hooks.set_installed(false);
}

void mem_enable_tracking(MEM_TRACKING_GRANULARITY bits) {
    prepare_block_maps(bits);
    const THR_SCOPED_LOCK lock(g_mask_lock);
    if ((mem_tracker().mask |= bits) != 0 && !g_abandoned) {
        g_hooks.set_installed(true);
    }
}

void mem_disable_tracking(MEM_TRACKING_GRANULARITY bits) {
    const THR_SCOPED_LOCK lock(g_mask_lock);
    if ((mem_tracker().mask &= ~bits) == 0) {
        g_hooks.set_installed(false);
    }
}

bool mem_tracking_is_enabled(MEM_TRACKING_GRANULARITY bits) {
    return (mem_tracker().mask & bits) == bits;
}

void mem_set_tbb_track_alloc_dealloc(bool on) {
    (on ? mem_enable_tracking : mem_disable_tracking)(MEM_TRACKING_ALLOC_DEALLOC);
}

bool mem_get_tbb_track_alloc_dealloc() {
    return mem_tracking_is_enabled(MEM_TRACKING_ALLOC_DEALLOC);
}

void mem_set_tbb_memory_tracking_enabled(bool enabled) {
    mem_tbb_tracker_init(MEM_TRACKING_ALLOC_DEALLOC);
    mem_tracker().bins_measure_totals = enabled;
}

bool mem_get_tbb_memory_tracking_enabled() {
    return mem_tracker().bins_measure_totals;
}

void mem_set_tbb_exe_string(const char* exe_string) {
    MEM_CHECK(exe_string != nullptr);
    MEM_CHECK_TEXT(mem_tbb_tracker_is_inited(), "mem_tbb_exe_string != nullptr");
    const MEM_UNTRACKED_SCOPE untracked;
    g_tracker->exe_name = exe_string;
}

const char* mem_get_tbb_exe_string() {
    return mem_tbb_tracker_is_inited() ? g_tracker->exe_name.c_str() : "";
}

bool mem_get_address_tracker(const void* block, MEM_ADDRESS_TRACKER& out) {
    MEM_TRACKER& tracker = mem_tracker();
    prepare_block_maps(MEM_STACK_BITS);
    const MEM_UNTRACKED_SCOPE untracked;
    const std::shared_lock gate(tracker.gate);
    const auto origin = mem_find_origin(block);
    if (block != nullptr && !origin) {
        return false;
    }
    const THR_SCOPED_LOCK lock(tracker.call_sites.lock);
    out = block != nullptr ? *origin->call_site : tracker.call_sites.catch_all();
    return true;
}

bool mem_get_module_tracker(const std::string& module, MEMORY_TRACKER_BASE& out) {
    MEM_TRACKER& tracker = mem_tracker();
    const std::shared_lock gate(tracker.gate);
    const THR_SCOPED_LOCK lock(tracker.modules.lock);
    const auto found = tracker.modules.records.find(module);
    if (found == tracker.modules.records.end()) {
        return false;
    }
    out = found->second;
    return true;
}

void mem_reset_tracking_entries() {
    MEM_TRACKER& tracker = mem_tracker();
    prepare_block_maps(MEM_STACK_BITS);
    const MEM_SCOPED_FLAG in_hook(mem_this_thread.in_hook, true);
    const std::lock_guard gate(tracker.gate);
    mem_clear_origins();
    {
        const THR_SCOPED_LOCK lock(tracker.modules.lock);
        tracker.modules.records.clear();
    }
    {
        const THR_SCOPED_LOCK lock(tracker.call_sites.lock);
        tracker.call_sites.records.clear();
    }
    tracker.has_unreported_skips = false;
    tracker.bin_timeline.reset_tags(tracker.tag_counters);
    tracker.process_total = 0;
    tracker.peaks.restart();
}

void mem_user_snapshot_tracking_data() {
    MEM_TRACKER& tracker = mem_tracker();
    const MEM_UNTRACKED_SCOPE untracked;
    tracker.add_module_point();
    tracker.add_bin_point();
    tracker.process_timeline.add_point();
    tracker.add_auxiliary_point();
    ++tracker.event_count;
}

void mem_tbb_tracking_flush_peak() {
    mem_tracker().peaks.flush();
    mem_user_snapshot_tracking_data();
}

bool mem_block_thread_tracking() {
    return std::exchange(mem_this_thread.tracking_blocked, true);
}

bool mem_unblock_thread_tracking() {
    return std::exchange(mem_this_thread.tracking_blocked, false);
}

// Scopes on several threads overlap without nesting, so the one that ends last, not the one made first, puts back the
// state that the first found.
MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT::MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT() {
    const std::lock_guard lock(g_untracked_scopes.mutex);
    m_was_on = mem_get_tbb_track_alloc_dealloc();
    if (g_untracked_scopes.count++ == 0) {
        g_untracked_scopes.was_on = m_was_on;
        mem_set_tbb_track_alloc_dealloc(false);
    }
}

MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT::~MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT() {
    const std::lock_guard lock(g_untracked_scopes.mutex);
    if (--g_untracked_scopes.count == 0) {
        mem_set_tbb_track_alloc_dealloc(g_untracked_scopes.was_on);
    }
}
