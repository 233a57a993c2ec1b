#include "trelk/nuk/gen/machine/internal/gen_cpu_caches.h"

#include <climits>
#include <vector>

namespace {

// One processor model means a cache of level 3 by this descriptor.
constexpr uint8_t AMBIGUOUS_DESCRIPTOR = 0x49;
constexpr uint32_t FAMILY_F_MODEL_6 = 0xF6;

constexpr uint32_t LEVEL_3_UNIT_KB = 512;

// Leaf 2 is asked as often as the low byte of its first answer says; a register with its top bit set holds nothing.
std::vector<uint8_t> read_descriptors(GEN_CPUID_SOURCE& cpu) {
    std::vector<uint8_t> descriptors;
    for (uint32_t round = 0, rounds = 1; round < rounds; ++round) {
        const GEN_CPUID_REGISTERS answer = cpu.read(GEN_LEAF_CACHE_DESCRIPTORS);
        if (round == 0) {
            rounds = gen_bits(answer.eax, 7, 0);
        }
        for (const uint32_t word : {gen_bits(answer.eax, 31, 8) << CHAR_BIT, answer.ebx, answer.ecx, answer.edx}) {
            for (uint32_t rest = gen_bit(word, 31) ? 0 : word; rest != 0; rest >>= CHAR_BIT) {
                descriptors.push_back(static_cast<uint8_t>(rest));
            }
        }
    }
    return descriptors;
}

}  // namespace

GEN_CACHE_TABLE gen_make_cache_table() {
    // descriptor, {level, type, line size, KB}
    return {
        {0x06, {1, GEN_CACHE_INST, 32, 8}},     {0x08, {1, GEN_CACHE_INST, 32, 16}},
        {0x0A, {1, GEN_CACHE_DATA, 32, 8}},     {0x0C, {1, GEN_CACHE_DATA, 32, 16}},
        {0x22, {3, GEN_CACHE_DATA, 64, 512}},   {0x23, {3, GEN_CACHE_DATA, 64, 1024}},
        {0x25, {3, GEN_CACHE_DATA, 64, 2048}},  {0x29, {3, GEN_CACHE_DATA, 64, 4096}},
        {0x2C, {1, GEN_CACHE_DATA, 64, 32}},    {0x30, {1, GEN_CACHE_INST, 64, 32}},
        {0x39, {2, GEN_CACHE_DATA, 64, 128}},   {0x3A, {2, GEN_CACHE_DATA, 64, 192}},
        {0x3B, {2, GEN_CACHE_DATA, 64, 128}},   {0x3C, {2, GEN_CACHE_DATA, 64, 256}},
        {0x3D, {2, GEN_CACHE_DATA, 64, 384}},   {0x3E, {2, GEN_CACHE_DATA, 64, 512}},
        {0x41, {2, GEN_CACHE_DATA, 32, 128}},   {0x42, {2, GEN_CACHE_DATA, 32, 256}},
        {0x43, {2, GEN_CACHE_DATA, 32, 512}},   {0x44, {2, GEN_CACHE_DATA, 32, 1024}},
        {0x45, {2, GEN_CACHE_DATA, 32, 2048}},  {0x46, {3, GEN_CACHE_DATA, 64, 4096}},
        {0x47, {3, GEN_CACHE_DATA, 64, 8192}},  {0x49, {2, GEN_CACHE_DATA, 64, 4096}},
        {0x4A, {3, GEN_CACHE_DATA, 64, 6144}},  {0x4B, {3, GEN_CACHE_DATA, 64, 8192}},
        {0x4C, {3, GEN_CACHE_DATA, 64, 12288}}, {0x4D, {3, GEN_CACHE_DATA, 64, 16384}},
        {0x60, {1, GEN_CACHE_DATA, 64, 16}},    {0x66, {1, GEN_CACHE_DATA, 64, 8}},
        {0x67, {1, GEN_CACHE_DATA, 64, 16}},    {0x68, {1, GEN_CACHE_DATA, 64, 32}},
        {0x70, {1, GEN_CACHE_INST, 0, 12}},     {0x71, {1, GEN_CACHE_INST, 0, 16}},
        {0x72, {1, GEN_CACHE_INST, 0, 32}},     {0x73, {1, GEN_CACHE_INST, 0, 64}},
        {0x78, {2, GEN_CACHE_DATA, 64, 1024}},  {0x79, {2, GEN_CACHE_DATA, 64, 128}},
        {0x7A, {2, GEN_CACHE_DATA, 64, 256}},   {0x7B, {2, GEN_CACHE_DATA, 64, 512}},
        {0x7C, {2, GEN_CACHE_DATA, 64, 1024}},  {0x7D, {2, GEN_CACHE_DATA, 64, 2048}},
        {0x7F, {2, GEN_CACHE_DATA, 64, 512}},   {0x82, {2, GEN_CACHE_DATA, 32, 256}},
        {0x83, {2, GEN_CACHE_DATA, 32, 512}},   {0x84, {2, GEN_CACHE_DATA, 32, 1024}},
        {0x85, {2, GEN_CACHE_DATA, 32, 2048}},  {0x86, {2, GEN_CACHE_DATA, 64, 512}},
        {0x87, {2, GEN_CACHE_DATA, 64, 1024}},
    };
}

std::list<GEN_CACHE> gen_caches_from_extended_leaves(GEN_CPUID_SOURCE& cpu, uint32_t max_ext_leaf) {
    std::list<GEN_CACHE> caches;
    const auto add = [&](uint8_t level, GEN_CACHE_TYPE type, uint32_t word, uint32_t size_kb) {
        if (size_kb != 0) {
            caches.push_back({level, type, static_cast<uint16_t>(gen_bits(word, 7, 0)), size_kb});
        }
    };
    if (max_ext_leaf >= GEN_LEAF_LEVEL_1_CACHES) {
        const GEN_CPUID_REGISTERS inner = cpu.read(GEN_LEAF_LEVEL_1_CACHES);
        add(1, GEN_CACHE_DATA, inner.ecx, gen_bits(inner.ecx, 31, 24));
        add(1, GEN_CACHE_INST, inner.edx, gen_bits(inner.edx, 31, 24));
    }
    if (max_ext_leaf >= GEN_LEAF_OUTER_CACHES) {
        const GEN_CPUID_REGISTERS outer = cpu.read(GEN_LEAF_OUTER_CACHES);
        add(2, GEN_CACHE_DATA, outer.ecx, gen_bits(outer.ecx, 31, 16));
        add(3, GEN_CACHE_DATA, outer.edx, gen_bits(outer.edx, 31, 18) * LEVEL_3_UNIT_KB);
    }
    return caches;
}

std::list<GEN_CACHE> gen_caches_from_descriptors(GEN_CPUID_SOURCE& cpu, const GEN_CACHE_TABLE& table) {
    const uint32_t family_and_model = gen_bits(cpu.read(GEN_LEAF_FEATURES).eax, 11, 4);
    std::list<GEN_CACHE> caches;
    for (const uint8_t descriptor : read_descriptors(cpu)) {
        if (const auto entry = table.find(descriptor); entry != table.end()) {
            caches.push_back(entry->second);
            if (descriptor == AMBIGUOUS_DESCRIPTOR && family_and_model == FAMILY_F_MODEL_6) {
                caches.back().m_level = 3;
            }
        }
    }
    return caches;
}
