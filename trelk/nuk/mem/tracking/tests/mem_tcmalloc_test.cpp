// What needs the hooks of tcmalloc, on which this program and its probe run.

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "trelk/nuk/mem/mem_debug_aids.h"
#include "trelk/nuk/mem/mem_malloc_extension.h"
#include "trelk/nuk/mem/mem_manager.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/mem/tests/probe.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"
#include "trelk/nuk/mem/tracking/mem_tracking_records.h"
#include "trelk/nuk/mem/tracking/mem_tracking_reports.h"

namespace {

using namespace brenvox_testing;
using namespace testing;

// The pattern of the report line for the statement of leaky_library.cpp that holds the text.
std::string leak_line(const char* module, int bytes, int blocks, const char* statement, const char* function) {
    const std::string source = read_file(source_file("trelk/nuk/mem/tests/programs/leaky_library.cpp"));
    const std::string before = source.substr(0, source.find(statement));
    std::string pattern;
    MEM_DETAIL::stl_raw_sprintf(&pattern,
                                "\n%s leaked %d bytes in %d object.s. allocated at [^\n]*/leaky_library.cpp:%td %s\n",
                                module, bytes, blocks, std::ranges::count(before, '\n') + 1, function);
    return pattern;
}

TEST(MemLeaks, TheReportNamesFilesAndLines) {
    ASSERT_EQ(run_probe("heap_probe", "leak", {{"mem_profile_all", "on"}}).exit_code, 0);
    const std::string leaks = read_file("mem_tbb_leak_warning.zeb.log");
    const std::string modules = read_file("mem_tbb_subsystem.zeb.log");
    for (const auto& [module, count] : {std::pair("leaky_one", 1), std::pair("leaky_two", 3)}) {
        EXPECT_THAT(leaks, ContainsRegex(leak_line(module, 1024 * count, count, "std::malloc", "leak")));
        EXPECT_THAT(leaks, ContainsRegex(leak_line(module, 512 * count, count, "std::calloc", "leak")));
        EXPECT_THAT(leaks, ContainsRegex(leak_line(module, 2048 * count, count, "new char", "leak")));
        EXPECT_THAT(leaks, ContainsRegex(leak_line(module, 4096 * count, count, "std::vector<int>(1024)", "leak")));
        EXPECT_THAT(modules, HasSubstr('\n' + std::string(module) + '\t' + std::to_string(7680 * count) + '\t'));
    }
}

TEST(MemLeaks, AUserFilterMovesTheBlameToTheCaller) {
    for (const char* filter : {"filter_module leaky", "filter_file_basename leaky_l", "filter_function leak # why"}) {
        write_file("filters", filter);
        run_probe("heap_probe", "leak",
                  {{"mem_check_leaks", "on"},
                   {"MEM_LEAK_TRACKING_IN_RVN_MODE", "1"},
                   {"mem_user_defined_filters_file", "filters"}});
        EXPECT_THAT(read_file("brenvox_rvn_leak_warning.txt"),
                    AllOf(HasSubstr("heap_probe leaked "), Not(HasSubstr("leaky_"))));
        EXPECT_THAT(read_file("mem_tbb_filters.zeb.log"), ContainsRegex("\n\"[0-9A-F]{16}\",\"leaky_one\","));
    }
}

// The most that a module held is at least what it holds now, also when that came after the last sample of the timeline
// and of the process's peak.
TEST(MemRecording, TheModuleSummaryNeverShowsLessThanTheCurrentBytesAsTheMost) {
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_forked([] {
        setenv("BRENVOX_MEM_PROFILE_ALL", "1", 1);
        mem_enable_tracking(mem_get_tracking_granularity_from_env());
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 64; ++i) {
            blocks.push_back(std::make_unique<char[]>(size_t{1} << 16));
        }
        std::ostringstream report;
        mem_dump_tbb_subsystem_tracking(report);
        std::fputs(report.str().c_str(), stdout);
    });
    ASSERT_EQ(child.exit_code, 0) << child.err;
    std::istringstream lines(child.out);
    int rows = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string module;
        long long current = 0;
        long long most = 0;
        if (fields >> module >> current >> most) {
            EXPECT_GE(most, current) << line;
            rows += current >= (1 << 22) ? 1 : 0;
        }
    }
    EXPECT_EQ(rows, 1) << child.out;
}

// Opening a pipe for reading would wait for a writer; only a regular file is read.
TEST(MemLeaks, AFiltersFileThatIsNoRegularFileIsPassedOver) {
    ASSERT_EQ(mkfifo("filters", 0600), 0);
    const auto result = brenvox_testing::run_child({brenvox_testing::staged_file("heap_probe"), "leak"},
                                                   {.environment = {{"mem_check_leaks", "on"},
                                                                    {"MEM_LEAK_TRACKING_IN_RVN_MODE", "1"},
                                                                    {"mem_user_defined_filters_file", "filters"}},
                                                    .time_limit = std::chrono::seconds(20)});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(read_file("brenvox_rvn_leak_warning.txt"), HasSubstr("leaky_"));
}

TEST(MemRecording, SmallBlocksFreedByAnotherThreadAreMismatched) {
    mem_enable_tracking(MEM_TRACKING_PER_FILELINE);
    void* blocks[4];
    for (int i = 0; i < 4; ++i) {
        errno = EDOM;
        blocks[i] = std::malloc(i == 0 ? 16384 : 60);
        EXPECT_EQ(errno, EDOM);
    }
    MEM_ADDRESS_TRACKER before;
    MEM_ADDRESS_TRACKER after;
    ASSERT_TRUE(mem_get_address_tracker(blocks[3], before));
    std::free(blocks[2]);
    std::thread([&] { std::for_each_n(blocks, 2, std::free); }).join();
    ASSERT_TRUE(mem_get_address_tracker(blocks[3], after));
    // The state of the std::thread is freed by the new thread as well, and may be charged to the same record.
    EXPECT_THAT(after.cumulative_mismatched_bytes - before.cumulative_mismatched_bytes,
                AllOf(Ge(MEM_MANAGER::msize(blocks[3])), Lt(128)));
}

TEST(MemRecording, SurvivesThreadsLoadsResetsAndExit) {
    const CHILD_RESULT result =
        run_probe("heap_probe", "storm",
                  {{"BRENVOX_MEM_PROFILE_ALL", "1"}, {"BRENVOX_MEM_PROFILE_LIBRARY_SNAPSHOT_PERIOD", "500"}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_THAT(list_directory("."), Contains(MatchesRegex("mem_tbb_.*\\.zeb\\.log")).Times(15));
}

TEST(MemRecording, DebugLinesOfManyThreadsStayWhole) {
    const CHILD_RESULT result = run_probe("heap_probe", "chatter",
                                          {{"BRENVOX_MEM_PROFILE_ALL", "1"},
                                           {"BRENVOX_MEM_PROFILE_LIBRARY_SNAPSHOT_PERIOD", "100"},
                                           {"debug_msg", "on"}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::istringstream lines(result.out);
    int torn = 0;
    int from_hooks = 0;
    int chatter = 0;
    for (std::string line; std::getline(lines, line);) {
        torn += line.starts_with("Debug: MEM: ") && line.find("Debug:", 1) == std::string::npos ? 0 : 1;
        from_hooks += line.starts_with("Debug: MEM: Memory tracking: at timeline index") ? 1 : 0;
        chatter += line.starts_with("Debug: MEM: chatter line ") ? 1 : 0;
    }
    EXPECT_EQ(torn, 0) << result.out;
    EXPECT_EQ(chatter, 2000);
    EXPECT_GT(from_hooks, 10);
}

TEST(MemOutOfMemory, EveryRouteGivesOneReportAndExitCodeOne) {
    for (const char* scenario : {"fail_malloc", "fail_new", "fail_on_threads", "fail_gradually"}) {
        const CHILD_RESULT result = run_probe("heap_probe", scenario);
        EXPECT_EQ(result.exit_code, 1) << scenario;
        EXPECT_THAT(
            result.err,
            MatchesRegex(
                "(tcmalloc[^\n]*\n|src/[^\n]*\n)*\nOut of memory \\([0-9]+ megabytes used\\)\n(tcmalloc[^\n]*\n)*"))
            << scenario;
    }
    EXPECT_EQ(run_probe("plain_heap_probe", "fail_new").exit_code, 1);
}

TEST(MemOutOfMemory, AHandlerRunsOnceEvenIfItFailsItself) {
    const CHILD_RESULT result = run_probe("heap_probe", "fail_in_handler");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "handler\n");
}

TEST(MemDebugAids, PatternsSpareCallocAndRealloc) {
    mem_set_alloc_pattern(1);
    mem_set_alloc_pattern(0x1AB);
    mem_set_free_pattern(0xCD);
    auto* block = static_cast<char*>(std::malloc(100));
    EXPECT_EQ(std::string(block, 100), std::string(100, '\xAB'));
    std::fill_n(block, 100, 'k');
    for (const std::size_t size : {101, 100000, 100}) {
        block = static_cast<char*>(std::realloc(block, size));
        EXPECT_EQ(std::string(block, 100), std::string(100, 'k'));
    }
    const volatile char* volatile dangling = block;
    std::free(block);
    EXPECT_EQ(+dangling[50], '\xCD');

    block = static_cast<char*>(std::calloc(1, 100));
    EXPECT_EQ(std::count(block, block + 100, 0), 100);
    mem_disable_alloc_patterns();
    std::free(block);
    block = static_cast<char*>(std::malloc(100));
    EXPECT_NE(block[50], '\xAB');
    EXPECT_NE(block[50], '\xCD');
    std::free(block);
}

// The log has the blocks of every thread of the process; only this thread's own are compared.
std::string lines_of_blocks(const std::string& log, const std::set<std::string>& blocks) {
    std::istringstream lines(log);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("ptr=") && blocks.contains(line.substr(4, line.find(',') - 4))) {
            kept += line + "\n";
        }
    }
    return kept;
}

TEST(MemDebugAids, TheLogGoesOnAfterAPause) {
    std::string expected;
    std::set<std::string> blocks;
    const auto note = [&](const void* block) {
        std::string text;
        MEM_DETAIL::stl_raw_sprintf(&text, "%p", block);
        blocks.insert(text);
    };
    for (int round = 0; round < 2; ++round) {
        mem_set_print_allocations_callback_enabled(true);
        mem_set_print_allocations_callback_enabled(true);
        void* volatile block = std::malloc(60);
        std::string lines(200, ' ');
        mem_set_print_allocations_callback_enabled(false);
        note(block);
        note(lines.data());
        MEM_DETAIL::stl_raw_sprintf(&lines, "ptr=%p, size=60, type=alloc\nptr=%p, size=201, type=alloc\n", block,
                                    lines.data());
        expected += lines;
    }
    mem_set_print_allocations_callback_enabled(true);
    void* volatile last = std::malloc(64);
    std::free(last);
    mem_set_print_allocations_callback_enabled(false);
    note(last);
    std::string last_lines;
    MEM_DETAIL::stl_raw_sprintf(&last_lines, "ptr=%p, size=64, type=alloc\nptr=%p, size=64, type=free\n", last, last);
    expected += last_lines;
    EXPECT_EQ(lines_of_blocks(read_file("mem_allocations.log"), blocks), expected);
}

TEST(MemMallocExtension, ReachesTcmalloc) {
    using namespace MEM::MALLOC_EXTENSION;
    set_memory_release_rate(2.5);
    EXPECT_EQ(get_memory_release_rate(), 2.5);
    std::make_unique<char[]>(8 << 20).reset();
    release_free_memory();
    std::uint64_t released = 0;
    EXPECT_EQ(get_numeric_property("tcmalloc.pageheap_unmapped_bytes", &released), 1);
    EXPECT_GE(released, 8 << 20);
}

}  // namespace
