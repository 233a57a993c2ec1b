#include "trelk/nuk/gen/machine/internal/gen_cpu_survey.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "trelk/nuk/gen/internal/gen_debug.h"

namespace {

constexpr uint32_t EXTENDED_FAMILY_MARK = 0xF;
constexpr uint32_t FIRST_FAMILY_WITH_SMT = 0x17;
constexpr uint64_t AVX_STATE_SAVED = 1 << 2;

std::string vendor_text(const GEN_CPUID_REGISTERS& leaf) {
    const uint32_t words[] = {leaf.ebx, leaf.edx, leaf.ecx};
    std::string text(sizeof words, '\0');
    std::memcpy(text.data(), words, sizeof words);
    return text;
}

GEN_CPU_VENDOR classify_vendor(GEN_CPUID_SOURCE& cpu, const GEN_CPUID_REGISTERS& vendor_leaf) {
    const std::string vendor = vendor_text(vendor_leaf);
    if (vendor == "AuthenticAMD") {
        return GEN_VENDOR_EXTENDED_LEAVES;
    }
    if (vendor_leaf.eax >= GEN_LEAF_CACHE_DESCRIPTORS &&
        gen_bits(cpu.read(GEN_LEAF_CACHE_DESCRIPTORS).eax, 7, 0) != 0) {
        return GEN_VENDOR_DESCRIPTOR_BYTES;
    }
    gen_debug("CPU info not supported on this platform: %s", vendor.c_str());
    return GEN_VENDOR_OTHER;
}

// A package that holds only the vendor and the highest leaves.
GEN_PKG identify(GEN_CPUID_SOURCE& cpu) {
    GEN_PKG package;
    if (const auto leaf = cpu.query(GEN_LEAF_VENDOR)) {
        package.m_max_leaf = leaf->eax;
        package.m_vendor = classify_vendor(cpu, *leaf);
    } else {
        gen_debug("cpuid function is not supported");
    }
    if (const auto leaf = cpu.query(GEN_LEAF_EXTENDED_RANGE)) {
        package.m_max_ext_leaf = leaf->eax;
    } else {
        gen_debug("cpuid extended function is not supported");
    }
    return package;
}

// A leaf's registers, or zeros when the processor does not have that leaf.
GEN_CPUID_REGISTERS read_if_present(GEN_CPUID_SOURCE& cpu, const GEN_PKG& identity, GEN_CPUID_LEAF leaf) {
    const uint32_t highest = leaf >= GEN_LEAF_EXTENDED_RANGE ? identity.m_max_ext_leaf : identity.m_max_leaf;
    return leaf <= highest ? cpu.read(leaf) : GEN_CPUID_REGISTERS();
}

uint32_t family_of(const GEN_CPUID_REGISTERS& features) {
    const uint32_t family = gen_bits(features.eax, 11, 8);
    return family == EXTENDED_FAMILY_MARK ? family + gen_bits(features.eax, 27, 20) : family;
}

uint32_t threads_per_package(const GEN_CPUID_REGISTERS& features) {
    return gen_bits(features.ebx, 23, 16);
}

uint32_t threads_per_core(GEN_CPUID_SOURCE& cpu, const GEN_PKG& identity, const GEN_CPUID_REGISTERS& features) {
    if (identity.m_vendor == GEN_VENDOR_DESCRIPTOR_BYTES) {
        const uint32_t cores = gen_bits(read_if_present(cpu, identity, GEN_LEAF_CACHE_PARAMETERS).eax, 31, 26) + 1;
        return threads_per_package(features) / cores;
    }
    if (identity.m_vendor == GEN_VENDOR_EXTENDED_LEAVES && family_of(features) >= FIRST_FAMILY_WITH_SMT) {
        return gen_bits(read_if_present(cpu, identity, GEN_LEAF_CORE_TOPOLOGY).ebx, 15, 8) + 1;
    }
    return 1;
}

// The bits of an APIC id above those that tell `count` things apart.
uint32_t bits_above(uint32_t count) {
    return ~(std::bit_ceil(count) - 1);
}

void read_flags(GEN_CPUID_SOURCE& cpu, GEN_PKG& package) {
    const GEN_CPUID_REGISTERS features = read_if_present(cpu, package, GEN_LEAF_FEATURES);
    const GEN_CPUID_REGISTERS more = read_if_present(cpu, package, GEN_LEAF_MORE_FEATURES);
    const bool avx_usable = gen_bit(features.ecx, 27) && (cpu.extended_control_register() & AVX_STATE_SAVED) != 0;

    package.m_sse = gen_bit(features.edx, 25);
    package.m_sse2 = gen_bit(features.edx, 26);
    package.m_sse3 = gen_bit(features.ecx, 0);
    package.m_ssse3 = gen_bit(features.ecx, 9);
    package.m_sse4_1 = gen_bit(features.ecx, 19);
    package.m_sse4_2 = gen_bit(features.ecx, 20);
    package.m_popcnt = gen_bit(features.ecx, 23);
    package.m_avx = avx_usable && gen_bit(features.ecx, 28);
    package.m_fma = gen_bit(features.ecx, 12);
    package.m_avx2 = avx_usable && gen_bit(more.ebx, 5);
    package.m_bmi1 = gen_bit(more.ebx, 3);
    package.m_bmi2 = gen_bit(more.ebx, 8);
    package.m_lzcnt = gen_bit(read_if_present(cpu, package, GEN_LEAF_EXTENDED_FEATURES).ecx, 5);
}

uint64_t affinity_mask_of(int processor) {
    return processor < std::numeric_limits<uint64_t>::digits ? uint64_t{1} << processor : 0;
}

}  // namespace

bool GEN_CPU_SURVEY::record(GEN_CPUID_SOURCE& cpu, int processor) {
    GEN_PKG package = identify(cpu);
    const PLACE place = locate(cpu, package);
    package.m_id = place.m_package;

    bool supported = true;
    if (auto known = m_packages.extract(package)) {
        package = std::move(known.value());
    } else {
        read_flags(cpu, package);
        supported = read_caches(cpu, package);
    }
    package.m_cores[place.m_core].try_emplace(place.m_thread, affinity_mask_of(processor));
    m_packages.insert(std::move(package));
    return supported;
}

// An APIC id holds, from the top, the package, the core and the thread.
GEN_CPU_SURVEY::PLACE GEN_CPU_SURVEY::locate(GEN_CPUID_SOURCE& cpu, const GEN_PKG& identity) {
    const GEN_CPUID_REGISTERS features = read_if_present(cpu, identity, GEN_LEAF_FEATURES);
    const bool has_topology = gen_bit(features.edx, 28);
    if (!has_topology) {
        return {m_lone_processors++, 0, 0};
    }
    const uint32_t apic_id = gen_bits(features.ebx, 31, 24);
    const uint32_t package_bits = bits_above(threads_per_package(features));
    const uint32_t above_thread = bits_above(threads_per_core(cpu, identity, features));
    return {static_cast<uint8_t>(apic_id & package_bits), static_cast<uint8_t>(apic_id & (above_thread ^ package_bits)),
            static_cast<uint8_t>(apic_id & ~above_thread)};
}

bool GEN_CPU_SURVEY::read_caches(GEN_CPUID_SOURCE& cpu, GEN_PKG& package) const {
    switch (package.m_vendor) {
        case GEN_VENDOR_EXTENDED_LEAVES:
            package.m_caches = gen_caches_from_extended_leaves(cpu, package.m_max_ext_leaf);
            return true;
        case GEN_VENDOR_DESCRIPTOR_BYTES:
            package.m_caches = gen_caches_from_descriptors(cpu, m_cache_table);
            return true;
        default:
            gen_debug("Unable to query cache info from unsupported vendor");
            return false;
    }
}
