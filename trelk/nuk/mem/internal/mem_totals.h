#pragma once

#include <atomic>
#include <cstdint>

// Raises an atomic to `value` unless it is larger already.
template <typename ATOMIC>
void mem_raise(ATOMIC&& maximum, decltype(maximum.load()) value) {
    auto seen = maximum.load(std::memory_order_relaxed);
    while (seen < value && !maximum.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

// One quantity of the global totals. Frees of blocks older than tracking can take it below 0.
struct MEM_TOTAL {
    std::atomic<std::int64_t> current;
    std::atomic<std::int64_t> peak;
    std::atomic<std::int64_t> local_peak;

    void add(std::int64_t amount) {
        const std::int64_t now = current += amount;
        mem_raise(peak, now);
        mem_raise(local_peak, now);
    }

    void subtract(std::int64_t amount) { current -= amount; }
};

inline MEM_TOTAL mem_total_bytes;
inline MEM_TOTAL mem_total_blocks;
