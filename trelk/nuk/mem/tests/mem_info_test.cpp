#include "trelk/nuk/mem/mem_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "testing/child_process.h"
#include "trelk/nuk/mem/mem_malloc_extension.h"

namespace {

constexpr std::uint64_t MIB = 1 << 20;

TEST(MemInfo, TheWorkingSetFollowsPs) {
    const std::uint64_t faults = mem_info_get_process_page_fault_count();
    const std::vector<char> ballast(64 * MIB, 1);
    const double by_ps =
        1024 * std::stod(brenvox_testing::output_of({"ps", "-o", "rss=", "-p", std::to_string(getpid())}));
    EXPECT_NEAR(mem_info_get_process_current_working_set_size(), by_ps, 4 * MIB);
    EXPECT_GT(mem_info_get_process_peak_working_set_size(), ballast.size());
    EXPECT_GT(mem_info_get_process_current_virtual_used(), by_ps);
    EXPECT_GT(mem_info_get_process_peak_virtual_used(), by_ps);
    EXPECT_GT(mem_info_get_process_page_fault_count(), faults);
}

TEST(MemInfo, AHandleNamesAnotherProcess) {
    const std::vector<char> ballast(64 * MIB, 1);
    const THR_PROCESS_HANDLE child = thr_process_create("sleep 60", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_GT(mem_info_get_process_current_virtual_used(child), 0);
    EXPECT_LT(mem_info_get_process_current_working_set_size(child), ballast.size());
    thr_process_terminate(child, {});
    EXPECT_EQ(mem_info_get_process_peak_virtual_used(0), 0);
}

TEST(MemInfo, SystemPeaksCoverEarlierReadings) {
    const std::uint64_t physical = mem_info_get_system_current_physical_in_use();
    const std::uint64_t page_file = mem_info_get_system_current_page_file_in_use();
    EXPECT_GT(physical, 0);
    EXPECT_LT(physical, sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE));
    EXPECT_GE(mem_info_get_system_peak_physical_in_use(), physical);
    EXPECT_GE(mem_info_get_system_peak_page_file_in_use(), page_file);
}

TEST(MemMallocExtension, SaysSoWithoutTcmalloc) {
    std::uint64_t value = 5;
    EXPECT_EQ(MEM::MALLOC_EXTENSION::get_numeric_property("generic.heap_size", &value), -1);
    MEM::MALLOC_EXTENSION::release_free_memory();
    MEM::MALLOC_EXTENSION::set_memory_release_rate(2);
    EXPECT_EQ(MEM::MALLOC_EXTENSION::get_memory_release_rate(), -1.0);
    EXPECT_EQ(value, 5);
}

}  // namespace
