#pragma once

#include <cstdint>
#include <optional>

struct GEN_CPUID_REGISTERS {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

// Where a processor's description comes from.
class GEN_CPUID_SOURCE {
public:
    virtual ~GEN_CPUID_SOURCE() = default;

    // Sub-leaf 0 of a leaf. Empty when the processor has no CPUID instruction.
    virtual std::optional<GEN_CPUID_REGISTERS> query(uint32_t leaf) = 0;

    // Extended control register 0. To be read only when leaf 1 says that the operating system supports it.
    virtual uint64_t extended_control_register() = 0;

    // For the leaves that the processor has announced.
    GEN_CPUID_REGISTERS read(uint32_t leaf) { return query(leaf).value_or(GEN_CPUID_REGISTERS()); }
};

// The processor on which the calling thread runs.
class GEN_NATIVE_CPUID final : public GEN_CPUID_SOURCE {
public:
    std::optional<GEN_CPUID_REGISTERS> query(uint32_t leaf) override;
    uint64_t extended_control_register() override;
};

enum GEN_CPUID_LEAF : uint32_t {
    GEN_LEAF_VENDOR = 0,
    GEN_LEAF_FEATURES = 1,
    GEN_LEAF_CACHE_DESCRIPTORS = 2,
    GEN_LEAF_CACHE_PARAMETERS = 4,
    GEN_LEAF_MORE_FEATURES = 7,
    GEN_LEAF_EXTENDED_RANGE = 0x80000000,
    GEN_LEAF_EXTENDED_FEATURES = 0x80000001,
    GEN_LEAF_LEVEL_1_CACHES = 0x80000005,
    GEN_LEAF_OUTER_CACHES = 0x80000006,
    GEN_LEAF_CORE_TOPOLOGY = 0x8000001E,
};

// Bits `high` down to `low` of a register, as processor manuals write them.
constexpr uint32_t gen_bits(uint32_t value, int high, int low) {
    return (value >> low) & (UINT32_MAX >> (31 - high + low));
}

constexpr bool gen_bit(uint32_t value, int bit) {
    return gen_bits(value, bit, bit) != 0;
}
