#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "trelk/nuk/mem/tracking/internal/mem_peaks.h"
#include "trelk/nuk/mem/tracking/internal/mem_tbb_tracker_profile_bins.h"
#include "trelk/nuk/mem/tracking/internal/mem_tbb_tracker_timelines.h"
#include "trelk/nuk/mem/tracking/internal/mem_tracking_settings.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"

// The granularity bits that need each part of the recording.
inline constexpr auto MEM_GLOBAL_TOTAL_BITS = MEM_TRACKING_ALLOC_DEALLOC | MEM_TRACKING_CHECK_LEAKS_FAST;
inline constexpr auto MEM_LABEL_BITS = MEM_TRACKING_BIN_TAGS | MEM_TRACKING_PER_LIBRARY;
inline constexpr auto MEM_PROCESS_TOTAL_BITS = MEM_LABEL_BITS | MEM_TRACKING_PER_FILELINE;
inline constexpr auto MEM_SITE_COUNTER_BITS = MEM_TRACKING_PER_FILELINE | MEM_TRACKING_CHECK_LEAKS;
inline constexpr auto MEM_STACK_BITS = MEM_SITE_COUNTER_BITS | MEM_TRACKING_PER_LIBRARY;
inline constexpr auto MEM_PROFILE_ALL_BITS =
    MEM_TRACKING_ALLOC_DEALLOC | MEM_TRACKING_BIN_TAGS | MEM_STACK_BITS | MEM_TRACKING_AUXILIARY_TIMELINE;

// All that allocation tracking knows. There is one, and it is never destroyed.
//
// The gate comes before any other lock. It is held shared while pointers to call-site and module records are in use,
// and exclusively by whatever needs all tables at rest: a peak, a reset, the shutdown.
struct MEM_TRACKER {
    explicit MEM_TRACKER(bool tracking_is_on) : settings(tracking_is_on) {}

    void add_module_point() { module_timeline.add_point(modules); }
    void add_bin_point() { bin_timeline.add_point(bins.current_id(), tag_counters); }
    void add_auxiliary_point() { auxiliary_timeline.add_point(untracked); }

    const MEM_TRACKING_SETTINGS settings;
    std::string exe_name = "zeb";
    std::atomic<std::uint32_t> mask = 0;
    std::atomic<bool> bins_measure_totals = false;
    std::atomic<bool> bins_are_charged = false;
    std::atomic<bool> has_unreported_skips = false;

    MEM_GATE gate;
    MEM_CALL_SITE_TABLE call_sites;
    MEM_MODULE_TABLE modules;
    MEM_PEAKS peaks{*this, settings.peak_step};

    MEM_ID_REGISTRY bins;
    MEM_ID_REGISTRY tags;
    MEM_COUNTER_TABLE bin_counters;
    MEM_COUNTER_TABLE tag_counters;

    MEM_PROCESS_TIMELINE process_timeline;
    MEM_MODULE_TIMELINE module_timeline;
    MEM_BIN_TIMELINE bin_timeline;
    MEM_AUXILIARY_TIMELINE auxiliary_timeline;

    std::atomic<std::int64_t> process_total = 0;
    std::atomic<std::uint64_t> event_count = 0;
    std::atomic<std::uint64_t> timeline_index = 0;
    MEM_UNTRACKED_COUNTERS<std::atomic<std::int64_t>> untracked;
};

bool mem_tbb_tracker_is_inited();

// An internal error before the tracker has started.
MEM_TRACKER& mem_tracker();

// Takes the hooks out of the allocator and leaves the mask as it is.
void mem_remove_tracking_hooks();

// The allocator hooks.
void mem_on_new(const void* block, std::size_t requested) noexcept;
void mem_on_delete(const void* block) noexcept;
