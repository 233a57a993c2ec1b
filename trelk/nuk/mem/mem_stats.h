#pragma once

// The totals of tracked memory, in usable bytes. They stay 0 unless MEM_TRACKING_ALLOC_DEALLOC or
// MEM_TRACKING_CHECK_LEAKS_FAST is on. Thread-safe, but the fields of a result are not read at one instant.

#include <cstdint>

#include "trelk/nuk/mem/mem_export.h"

struct MEM_BASE_STATS {
    std::uint64_t bytes = 0;
    std::uint64_t blocks = 0;
};

struct MEM_STATS {
    std::uint64_t current_bytes = 0;
    std::uint64_t current_blocks = 0;
    std::uint64_t peak_bytes = 0;
    std::uint64_t peak_blocks = 0;
    std::uint64_t local_peak_bytes = 0;
    std::uint64_t local_peak_blocks = 0;
};

MEM_EXPORT std::uint64_t mem_get_current_bytes();
MEM_EXPORT MEM_BASE_STATS mem_get_global_current();
MEM_EXPORT MEM_BASE_STATS mem_get_global_peak();
MEM_EXPORT MEM_BASE_STATS mem_get_local_peak();
MEM_EXPORT MEM_STATS mem_get_stats();

// Measure the peak of a stretch of work. Regions are process-wide and may nest:
//
//     const MEM_BASE_STATS outer = mem_enter_local_region();
//     work();
//     const MEM_BASE_STATS peak_of_work = mem_exit_local_region(outer);
MEM_EXPORT MEM_BASE_STATS mem_enter_local_region();
MEM_EXPORT MEM_BASE_STATS mem_exit_local_region(const MEM_BASE_STATS& saved);
