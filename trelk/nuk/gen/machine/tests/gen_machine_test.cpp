#include "trelk/nuk/gen/machine/gen_machine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/sysinfo.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/internal_error.h"

namespace {

using INFO = GEN_MACHINE_INFO;

std::string shell(const std::string& command) {
    std::string text = brenvox_testing::output_of({"sh", "-c", command});
    return text.erase(text.find_last_not_of('\n') + 1);
}

cpu_set_t own_affinity() {
    cpu_set_t set;
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

// Returns the processor.
int pin_to_first_processor() {
    cpu_set_t set = own_affinity();
    int first = 0;
    while (!CPU_ISSET(first, &set)) {
        ++first;
    }
    CPU_ZERO(&set);
    CPU_SET(first, &set);
    sched_setaffinity(0, sizeof set, &set);
    return first;
}

int count_of(bool (*query)(int*)) {
    int count = -1;
    EXPECT_TRUE(query(&count));
    return count;
}

// The number of distinct values in those columns of lscpu, among the processors that this process may use.
int distinct_in_lscpu(const std::string& columns) {
    const cpu_set_t allowed = own_affinity();
    std::istringstream rows(shell("lscpu -p=CPU," + columns + " | grep -v '#'"));
    std::set<std::string> values;
    int processor = 0;
    for (std::string value; rows >> processor >> value;) {
        if (CPU_ISSET(processor, &allowed)) {
            values.insert(value);
        }
    }
    return static_cast<int>(values.size());
}

TEST(Machine, CountsAgreeWithTheSystemAndTheThreadKeepsItsAffinity) {
    int cores = 0;
    std::thread([&] {
        pin_to_first_processor();
        const cpu_set_t before = own_affinity();
        cores = count_of(INFO::get_core_cpu_count);
        const cpu_set_t after = own_affinity();
        EXPECT_TRUE(CPU_EQUAL(&before, &after));
    }).join();

    EXPECT_EQ(cores, distinct_in_lscpu("SOCKET,CORE"));
    EXPECT_EQ(count_of(INFO::get_package_cpu_count), distinct_in_lscpu("SOCKET"));
    EXPECT_EQ(count_of(INFO::get_smt_cpu_count), std::stoi(shell("getconf _NPROCESSORS_ONLN")));
}

// The first query captures, so no other test may have queried before this one.
TEST(Machine, ANarrowedProcessSeesOnlyItsProcessorsUntilItCapturesAgain) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    const cpu_set_t all = own_affinity();
    const int processor = pin_to_first_processor();
    uint32_t mask = 0;
    uint64_t wide_mask = 0;
    EXPECT_EQ(count_of(INFO::get_core_cpu_count), 1);
    EXPECT_TRUE(INFO::get_non_smt_affinity_mask(&mask, &wide_mask));
    EXPECT_EQ(wide_mask, processor < 64 ? uint64_t{1} << processor : 0);
    EXPECT_EQ(mask, static_cast<uint32_t>(wide_mask));

    setenv("cpu_core_count_using_sysconf", "on", 1);
    EXPECT_EQ(count_of(INFO::get_core_cpu_count), INFO::get_logical_cpu_count());
    EXPECT_EQ(count_of(INFO::get_physical_cpu_count), INFO::get_logical_cpu_count());
    unsetenv("cpu_core_count_using_sysconf");

    sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(count_of(INFO::get_core_cpu_count), 1);
    EXPECT_TRUE(INFO::recapture_cpu_info());
    EXPECT_EQ(count_of(INFO::get_core_cpu_count), distinct_in_lscpu("SOCKET,CORE"));
}

TEST(Machine, InstructionSetsAgreeWithTheKernel) {
    const std::string flags = shell("grep -m1 ^flags /proc/cpuinfo") + " ";
    const auto listed = [&](const std::string& name) { return flags.find(" " + name + " ") != std::string::npos; };
    using QUERY = bool (*)(int, bool*);
    const std::pair<QUERY, std::vector<std::string>> families[] = {
        {INFO::sse_is_supported, {"none", "sse", "sse2", "pni", "ssse3", "sse4_1", "sse4_2", "none"}},
        {INFO::avx_is_supported, {"none", "avx", "avx2", "none"}},
        {INFO::bmi_is_supported, {"none", "bmi1", "bmi2", "none"}},
    };
    bool supported = true;
    for (const auto& [query, names] : families) {
        for (int version = 0; version < std::ssize(names); ++version) {
            EXPECT_TRUE(query(version, &supported));
            EXPECT_EQ(supported, listed(names[version])) << names[version];
        }
    }
    EXPECT_TRUE(INFO::lzcnt_is_supported(&supported));
    EXPECT_EQ(supported, listed("abm"));
    EXPECT_EQ(INFO::popcnt_is_supported().value(), listed("popcnt"));
    EXPECT_EQ(INFO::sse_is_supported(GEN_SSE4_2).value(), listed("sse4_2"));
}

TEST(Machine, CachesAgreeWithTheCLibrary) {
    unsigned int size = 1;
    unsigned int line = 1;
    EXPECT_TRUE(INFO::get_cache_size(2, &size, &line, GEN_CACHE_INST));
    EXPECT_EQ(size + line, 0u);

    EXPECT_TRUE(INFO::get_cache_size(1, &size, nullptr, GEN_CACHE_DATA));
    // Recent processors with descriptor bytes report none that the table knows.
    if (size != 0 || shell("grep -m1 ^vendor_id /proc/cpuinfo").ends_with("AuthenticAMD")) {
        EXPECT_TRUE(INFO::get_cache_size(1, &size, &line, GEN_CACHE_DATA));
        EXPECT_EQ(std::to_string(size * 1024), shell("getconf LEVEL1_DCACHE_SIZE"));
        EXPECT_EQ(std::to_string(line), shell("getconf LEVEL1_DCACHE_LINESIZE"));
    }
}

TEST(Machine, BadArgumentsAreInternalErrors) {
    unsigned int number = 0;
    EXPECT_INTERNAL_ERROR(INFO::get_cache_size(1, &number, nullptr, 3), "type <= GEN_CACHE_INST");
    EXPECT_INTERNAL_ERROR(INFO::get_core_cpu_count(nullptr), "cpu_count != 0");
    EXPECT_INTERNAL_ERROR(INFO::get_non_smt_affinity_mask(&number, nullptr), "affinity_mask_qword != 0");
    EXPECT_INTERNAL_ERROR(INFO::avx_is_supported(1, nullptr), "supported != 0");
}

TEST(Machine, NamesAgreeWithTheSystem) {
    EXPECT_EQ(INFO::get_os_name(), shell(". /etc/os-release; echo \"$PRETTY_NAME\""));
    EXPECT_EQ(INFO::get_os_version(), shell("uname -r | grep -oE '^[0-9]+[.][0-9]+[.][0-9]+'"));
    EXPECT_EQ(INFO::get_hw_name(), shell("uname -m"));

    std::string text = "old";
    EXPECT_TRUE(INFO::get_platform_name_with_arch(&text));
    EXPECT_EQ(text, "linux64");
    EXPECT_FALSE(INFO::get_os_name(nullptr));
    EXPECT_THAT(count_of(INFO::get_cpu_frequency), testing::AllOf(testing::Gt(100), testing::Lt(10'000)));
}

TEST(Machine, MemoryAgreesWithTheKernel) {
    const auto bytes_of = [](bool (*query)(uint64_t*)) {
        uint64_t bytes = 1;
        EXPECT_TRUE(query(&bytes));
        return bytes;
    };
    struct sysinfo system {};
    ASSERT_EQ(sysinfo(&system), 0);
    const uint64_t total = (system.totalram + system.totalswap) * system.mem_unit;

    EXPECT_EQ(bytes_of(INFO::get_physical_ram), system.totalram * system.mem_unit);
    EXPECT_EQ(bytes_of(INFO::get_virtual_ram), system.totalswap * system.mem_unit);
    EXPECT_EQ(bytes_of(INFO::get_total_ram), total);
    EXPECT_NEAR(bytes_of(INFO::get_available_ram) + bytes_of(INFO::get_total_usage_ram), total, total / 10.0);
}

TEST(Machine, OnlyTheLastLineTellsOfAContainer) {
    const std::pair<std::string, bool> cases[] = {
        {"1:cpu:/\n0::/docker/ab\n", true},          {"0::/lxc/ab", true}, {"0::/docker/ab\n1:cpu:/\n", false},
        {"/docker" + std::string(1024, 'x'), false}, {"", false},
    };
    for (const auto& [content, expected] : cases) {
        brenvox_testing::write_file("cgroup", content);
        EXPECT_EQ(gen_check_is_running_in_container_for_file("cgroup"), expected) << content;
    }
    EXPECT_FALSE(gen_check_is_running_in_container_for_file("missing"));
}

}  // namespace
