#pragma once

// Control of allocation tracking, which sees the blocks of programs that run on tcmalloc and all reported mappings.
// It starts with what the environment asks for (docs/nuk_mem.md) and costs nothing while it is off. Thread-safe.

#include <cstddef>
#include <cstdint>

#include "trelk/nuk/mem/mem_export.h"

enum MEM_TRACKING_GRANULARITY : std::uint32_t {
    MEM_TRACKING_NONE = 0,
    MEM_TRACKING_ALLOC_DEALLOC = 0x01,       // global totals
    MEM_TRACKING_BIN_TAGS = 0x02,            // by profile bin and tag
    MEM_TRACKING_PER_LIBRARY = 0x04,         // by module
    MEM_TRACKING_PER_FILELINE = 0x08,        // by call site, noting frees on another thread
    MEM_TRACKING_CHECK_LEAKS = 0x10,         // by call site, for the leak report
    MEM_TRACKING_CHECK_LEAKS_FAST = 0x20,    // global totals, for the leak summary
    MEM_TRACKING_AUXILIARY_TIMELINE = 0x40,  // process counters over time
};

constexpr MEM_TRACKING_GRANULARITY operator|(MEM_TRACKING_GRANULARITY left, MEM_TRACKING_GRANULARITY right) {
    return static_cast<MEM_TRACKING_GRANULARITY>(std::uint32_t{left} | std::uint32_t{right});
}

// What the settings ask for. Also selects the reports that belong to it for mem_shutdown_tbb_tracking.
MEM_EXPORT MEM_TRACKING_GRANULARITY mem_get_tracking_granularity_from_env();

MEM_EXPORT void mem_enable_tracking(MEM_TRACKING_GRANULARITY bits);
MEM_EXPORT void mem_disable_tracking(MEM_TRACKING_GRANULARITY bits);

// True when all the bits are on.
MEM_EXPORT bool mem_tracking_is_enabled(MEM_TRACKING_GRANULARITY bits);

// Shorthands for the bit MEM_TRACKING_ALLOC_DEALLOC.
MEM_EXPORT void mem_set_tbb_track_alloc_dealloc(bool on);
MEM_EXPORT bool mem_get_tbb_track_alloc_dealloc();

// Whether profile bins measure the global totals.
MEM_EXPORT void mem_set_tbb_memory_tracking_enabled(bool enabled);
MEM_EXPORT bool mem_get_tbb_memory_tracking_enabled();

// The program's name in the names of the log files, "zeb" at first. Set it before other threads read it.
MEM_EXPORT void mem_set_tbb_exe_string(const char* name);
MEM_EXPORT const char* mem_get_tbb_exe_string();

// Forgets all call sites, modules, live blocks and tag counters, and restarts peak detection.
MEM_EXPORT void mem_reset_tracking_entries();

// Adds a point to every timeline.
MEM_EXPORT void mem_user_snapshot_tracking_data();

// Keeps the last process peak for the reports if it is the best so far, and restarts peak detection.
MEM_EXPORT void mem_tbb_tracking_flush_peak();

extern "C" {

// Stop and resume the tracking of the calling thread. Both return whether it was blocked before.
MEM_EXPORT bool mem_block_thread_tracking();
MEM_EXPORT bool mem_unblock_thread_tracking();

// Count a range of mapped memory as an allocation, and as a free.
MEM_EXPORT void mem_notify_memory_mapping_added(const void* address, std::size_t size);
MEM_EXPORT void mem_notify_memory_mapping_removed(const void* address, std::size_t size);
}

// Switches the global totals off, for all threads, while it lives. Scopes on several threads may overlap: the totals
// come back as they were before the first when the last of them ends.
class MEM_EXPORT MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT {
public:
    MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT();
    ~MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT();
    MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT& operator=(const MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT&) =
        default;

private:
    bool m_was_on = false;  // whether the totals were on when it was made
};
