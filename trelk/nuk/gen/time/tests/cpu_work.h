#pragma once

#include <ctime>

// Keeps the processor busy until the process has used that much more CPU time.
inline void burn_cpu_usec(std::clock_t usec) {
    static_assert(CLOCKS_PER_SEC == 1'000'000);
    for (const std::clock_t end = std::clock() + usec; std::clock() < end;) {
    }
}
