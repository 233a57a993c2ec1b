#pragma once

#include <cstdint>

struct GEN_CPU_TIME {
    uint64_t m_user_usec = 0;
    uint64_t m_kernel_usec = 0;
};

// The CPU time of this process, and that of the child processes it has waited for. Zero when it cannot be read.
GEN_CPU_TIME gen_own_cpu_time();
GEN_CPU_TIME gen_children_cpu_time();
