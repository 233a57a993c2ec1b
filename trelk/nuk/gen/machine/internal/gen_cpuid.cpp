#include "trelk/nuk/gen/machine/internal/gen_cpuid.h"

#ifdef __x86_64__

#include <cpuid.h>

std::optional<GEN_CPUID_REGISTERS> GEN_NATIVE_CPUID::query(uint32_t leaf) {
    GEN_CPUID_REGISTERS registers;
    __cpuid_count(leaf, 0, registers.eax, registers.ebx, registers.ecx, registers.edx);
    return registers;
}

uint64_t GEN_NATIVE_CPUID::extended_control_register() {
    uint32_t low = 0;
    uint32_t high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return uint64_t{high} << 32 | low;
}

#else

std::optional<GEN_CPUID_REGISTERS> GEN_NATIVE_CPUID::query(uint32_t /*leaf*/) {
    return std::nullopt;
}

uint64_t GEN_NATIVE_CPUID::extended_control_register() {
    return 0;
}

#endif
