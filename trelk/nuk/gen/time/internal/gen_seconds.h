#pragma once

#include <cstdint>

inline constexpr double GEN_USEC_PER_SECOND = 1'000'000.0;

constexpr double gen_usec_to_seconds(uint64_t usec) {
    return static_cast<double>(usec) / GEN_USEC_PER_SECOND;
}

// Never negative, although CPU time steps back when child processes stop being counted.
constexpr uint64_t gen_usec_between(uint64_t start, uint64_t end) {
    return end > start ? end - start : 0;
}
