#pragma once

#include <atomic>
#include <cstdint>

#include "trelk/nuk/mem/tracking/internal/mem_frame_filter.h"

class ERR_UNWINDER;
class MEM_SYMBOLIZER;

// What is read once, when the tracker starts.
struct MEM_TRACKING_SETTINGS {
    // Throws std::invalid_argument or std::out_of_range for a malformed number.
    explicit MEM_TRACKING_SETTINGS(bool tracking_is_on);

    std::uint64_t sampling_period;  // allocations and frees between two timeline points
    std::uint64_t peak_step;        // bytes
    ERR_UNWINDER* unwinder;
    int ignore_depth;  // innermost frames left out of every captured stack
    MEM_SYMBOLIZER* symbolizer;
    bool accepts_unknown_files;
    MEM_FRAME_FILTER filter;
};

// The granularity bits whose reports are written at shutdown.
inline std::atomic<std::uint32_t> mem_wanted_reports;

// Both leak reports then go to one file of a fixed name.
bool mem_leak_tracking_is_in_rvn_mode();
