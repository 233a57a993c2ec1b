#pragma once

#include <cstdint>

struct GEN_PB_MEASURE {
    int64_t value = 0;
    int32_t failures = 0;  // intervals in which the clock went backwards
};

// The arithmetic concerns the three times alone and keeps the memory figures of its left side.
// Failures always add up, also in a subtraction.
struct GEN_PB_MEASURES {
    GEN_PB_MEASURE wc;      // ticks of the high-resolution counter
    GEN_PB_MEASURE cpu;     // nanoseconds
    GEN_PB_MEASURE wc_est;  // nanoseconds

    // Bytes, as the memory manager counts them.
    GEN_PB_MEASURE start_mem;
    GEN_PB_MEASURE end_mem;
    GEN_PB_MEASURE peak_mem;

    // Bytes, as the allocator counted them at the last close.
    GEN_PB_MEASURE heap_size;
    GEN_PB_MEASURE allocated;
    GEN_PB_MEASURE free_list;
    GEN_PB_MEASURE unmapped;

    GEN_PB_MEASURES& operator+=(const GEN_PB_MEASURES& other);
    GEN_PB_MEASURES& operator-=(const GEN_PB_MEASURES& other);

    // The times multiplied by `count`, without the memory figures.
    GEN_PB_MEASURES times(int64_t count = 1) const;

    // The times from `start` to these. A clock that went backwards gives 0 and one more failure.
    GEN_PB_MEASURES since(const GEN_PB_MEASURES& start) const;

    void clamp_times_at_zero();
};

namespace GEN_PB {

// The cost of taking one set of measures, and of one open with its close. Zero until calibrated.
extern GEN_PB_MEASURES s_measure_overhead;
extern GEN_PB_MEASURES s_bin_overhead;

// Reads the clocks.
GEN_PB_MEASURES take_measures();

// Reads the counter's frequency and, with `calibrate`, measures the two overheads.
void calibrate_overhead(bool calibrate);

double ticks_to_seconds(int64_t ticks);
double ticks_to_microseconds(int64_t ticks);

inline double nanoseconds_to_seconds(int64_t nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e9;
}

inline double bytes_to_mib(int64_t bytes) {
    return static_cast<double>(bytes) / (1024 * 1024);
}

}  // namespace GEN_PB
