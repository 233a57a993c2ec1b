#include "trelk/nuk/gen/machine/internal/gen_cpu_survey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using testing::ElementsAre;
using testing::Pair;

constexpr uint32_t HAS_TOPOLOGY = 1 << 28;

// A processor described leaf by leaf. One without any leaf has no CPUID instruction.
struct MODEL_CPU : GEN_CPUID_SOURCE {
    MODEL_CPU() = default;
    MODEL_CPU(const char* vendor, uint32_t max_leaf) {
        uint32_t words[3];
        std::memcpy(words, vendor, sizeof words);
        m_leaves[0] = {max_leaf, words[0], words[2], words[1]};
    }

    std::optional<GEN_CPUID_REGISTERS> query(uint32_t leaf) override {
        return m_leaves.empty() ? std::nullopt : std::optional(m_leaves[leaf]);
    }
    uint64_t extended_control_register() override { return m_control_register; }

    std::map<uint32_t, GEN_CPUID_REGISTERS> m_leaves;
    uint64_t m_control_register = 0;
};

class CpuSurvey : public testing::Test {
protected:
    // Processor n has the APIC id n.
    void record_all(MODEL_CPU& cpu, uint32_t count, uint32_t per_package) {
        for (uint32_t id = 0; id < count; ++id) {
            cpu.m_leaves[1].ebx = id << 24 | per_package << 16;
            cpu.m_leaves[1].edx = HAS_TOPOLOGY;
            ASSERT_TRUE(m_survey.record(cpu, static_cast<int>(id)));
        }
    }

    const GEN_PKG& first_package() const { return *m_packages.begin(); }

    std::set<GEN_PKG> m_packages;
    const GEN_CACHE_TABLE m_table = gen_make_cache_table();
    GEN_CPU_SURVEY m_survey{m_packages, m_table};
};

TEST_F(CpuSurvey, SplitsApicIdsIntoPackagesCoresAndThreadsBeyond64Processors) {
    MODEL_CPU cpu("ExampleChips", 4);
    cpu.m_leaves[2].eax = 1;
    cpu.m_leaves[4].eax = 7u << 26;
    record_all(cpu, 80, 16);

    ASSERT_EQ(m_packages.size(), 5u);
    EXPECT_EQ(first_package().m_cores.size(), 8u);
    EXPECT_THAT(first_package().m_cores.at(4), ElementsAre(Pair(0, 1u << 4), Pair(1, 1u << 5)));
    EXPECT_EQ(std::next(m_packages.begin(), 3)->m_cores.at(14).at(1), uint64_t{1} << 63);
    EXPECT_THAT(m_packages.rbegin()->m_cores.at(0), ElementsAre(Pair(0, 0u), Pair(1, 0u)));
}

TEST_F(CpuSurvey, ExtendedLeavesTellThreadsFromFamily17On) {
    MODEL_CPU cpu("AuthenticAMD", 1);
    cpu.m_leaves[0x80000000].eax = 0x8000001E;
    cpu.m_leaves[0x8000001E].ebx = 1 << 8;
    cpu.m_leaves[0x80000005] = {0, 0, 48u << 24 | 64, 0};
    cpu.m_leaves[0x80000006] = {0, 0, 1024u << 16 | 64, 64u << 18 | 32};
    for (const auto& [family, cores] : {std::pair(0x16u, 8u), std::pair(0x17u, 4u)}) {
        m_packages.clear();
        cpu.m_leaves[1].eax = (family - 0xF) << 20 | 0xF00;
        record_all(cpu, 8, 8);
        EXPECT_EQ(first_package().m_cores.size(), cores);
    }
    EXPECT_THAT(first_package().m_caches,
                ElementsAre(GEN_CACHE{1, GEN_CACHE_DATA, 64, 48}, GEN_CACHE{2, GEN_CACHE_DATA, 64, 1024},
                            GEN_CACHE{3, GEN_CACHE_DATA, 32, 32'768}));
}

TEST_F(CpuSurvey, DecodesCacheDescriptors) {
    MODEL_CPU cpu("ExampleChips", 2);
    cpu.m_leaves[2] = {0x402C0001, 0x80000030, 0x00FF0070, 0x49};
    for (const auto& [signature, level] : {std::pair<uint32_t, uint8_t>(0xF65, 3), {0x6F5, 2}}) {
        m_packages.clear();
        cpu.m_leaves[1].eax = signature;
        record_all(cpu, 1, 1);
        EXPECT_THAT(first_package().m_caches,
                    ElementsAre(GEN_CACHE{1, GEN_CACHE_DATA, 64, 32}, GEN_CACHE{1, GEN_CACHE_INST, 0, 12},
                                GEN_CACHE{level, GEN_CACHE_DATA, 64, 4096}));
    }
}

TEST_F(CpuSurvey, AvxNeedsTheOperatingSystemToSaveItsRegisters) {
    MODEL_CPU cpu("AuthenticAMD", 7);
    cpu.m_leaves[1].ecx = 1 << 28 | 1 << 27;
    cpu.m_leaves[7].ebx = 1 << 5;
    for (const bool saved : {false, true}) {
        m_packages.clear();
        cpu.m_control_register = saved ? 7 : 3;
        record_all(cpu, 1, 1);
        EXPECT_EQ(first_package().m_avx, saved);
        EXPECT_EQ(first_package().m_avx2, saved);
    }
}

TEST_F(CpuSurvey, UnknownProcessorsFailAndGetAPackageEach) {
    MODEL_CPU other("ExampleChips", 1);
    other.m_leaves[1].edx = 1 << 25;
    MODEL_CPU silent;
    EXPECT_FALSE(m_survey.record(other, 0));
    EXPECT_FALSE(m_survey.record(silent, 1));

    ASSERT_EQ(m_packages.size(), 2u);
    EXPECT_EQ(first_package().m_vendor, GEN_VENDOR_OTHER);
    EXPECT_TRUE(first_package().m_sse);
    EXPECT_EQ(m_packages.rbegin()->m_vendor, GEN_VENDOR_UNDETERMINED);
}

}  // namespace
