// Without tcmalloc only reported mappings reach the tracker, which makes every figure exact.

#include "trelk/nuk/mem/tracking/mem_tracking.h"

#include <gmock/gmock.h>

#include <latch>
#include <optional>
#include <sstream>
#include <thread>

#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/mem/mem_stats.h"
#include "trelk/nuk/mem/tests/probe.h"
#include "trelk/nuk/mem/tracking/mem_profile_bins.h"
#include "trelk/nuk/mem/tracking/mem_tracking_records.h"
#include "trelk/nuk/mem/tracking/mem_tracking_reports.h"

namespace {

using namespace brenvox_testing;
using namespace testing;

const char g_ranges[4] = {};

void map(int range, std::size_t size) {
    mem_notify_memory_mapping_added(g_ranges + range, size);
}

void unmap(int range, std::size_t size) {
    mem_notify_memory_mapping_removed(g_ranges + range, size);
}

CHILD_RESULT run_plain(const char* scenario, std::map<std::string, std::string> environment) {
    return run_probe("plain_heap_probe", scenario, std::move(environment));
}

TEST(MemTracking, SettingsGiveTheMask) {
    const std::pair<std::map<std::string, std::string>, const char*> cases[] = {
        {{}, "0"},
        {{{"BRENVOX_MEM_PROFILE_ALL", "1"}, {"mem_check_leaks_fast", "on"}}, "5f"},
        {{{"BRENVOX_MEM_PROFILE_PER_LIBRARY", "0"}, {"mem_track_user_memory", "on"}}, "1"},
        {{{"BRENVOX_MEM_PROFILE_PER_LIBRARY", "00"}, {"mem_profile_per_fileline", "on"}}, "c"},
        {{{"mem_check_leaks", "on"}, {"mem_check_leaks_fast", "on"}}, "10"},
        {{{"MEM_LEAK_TRACKING_IN_RVN_MODE", "y"}, {"mem_profile_auxiliary_timeline", "1"}}, "60"},
        {{{"mem_profile_all", "on"}, {"mem_only_profile_single_executable", "another"}}, "0"},
        {{{"mem_profile_per_bin_detailed", "on"}, {"mem_only_profile_single_executable", "plain_heap_probe"}}, "2"},
    };
    for (const auto& [environment, mask] : cases) {
        EXPECT_EQ(run_plain("mask", environment).out, mask);
    }
}

TEST(MemTracking, AMalformedNumberStopsTheStart) {
    EXPECT_THAT(run_plain("mask", {{"mem_alloc_pattern", "x"}}).err, HasSubstr("invalid stoi argument"));
    EXPECT_THAT(run_plain("mask", {{"mem_profile_library_snapshot_period", std::string(30, '9')}}).err,
                HasSubstr("stoull argument out of range"));
    EXPECT_EQ(run_plain("bins", {{"mem_profile_all", "1"}, {"mem_profile_library_snapshot_period", "0"}}).exit_code, 0);
}

// From the totals of a process that has tracked nothing yet; the region unmapped while tracked but mapped before
// leaves them below zero for good.
TEST(MemTracking, TotalsFollowRegionsGuardsAndBlockedThreads) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    map(0, 1000);
    EXPECT_EQ(mem_get_stats().peak_bytes, 0);
    mem_set_tbb_track_alloc_dealloc(true);
    map(1, 500);
    unmap(1, 500);
    const MEM_BASE_STATS outer = mem_enter_local_region();
    map(1, 100);
    {
        const MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT guard;
        map(2, 7);
    }
    EXPECT_FALSE(mem_block_thread_tracking());
    map(3, 9);
    EXPECT_TRUE(mem_unblock_thread_tracking());
    EXPECT_EQ(mem_exit_local_region(outer).bytes, 100);
    EXPECT_EQ(mem_get_local_peak().bytes, 500);
    EXPECT_EQ(mem_get_global_current().blocks, 1);
    unmap(0, 1000);
    EXPECT_EQ(mem_get_current_bytes(), 0);
}

// Two threads whose scopes overlap without nesting: the first ends while the second lives.
TEST(MemTracking, TrackingComesBackWhenTheLastOfOverlappingGuardsEnds) {
    mem_set_tbb_track_alloc_dealloc(true);
    std::optional<MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT> first;
    std::optional<MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT> second;
    std::latch first_begun(1);
    std::latch second_begun(1);
    std::latch first_ended(1);
    std::jthread a([&] {
        first.emplace();
        first_begun.count_down();
        second_begun.wait();
        first.reset();
        first_ended.count_down();
    });
    std::jthread b([&] {
        first_begun.wait();
        second.emplace();
        second_begun.count_down();
        first_ended.wait();
        EXPECT_FALSE(mem_get_tbb_track_alloc_dealloc());
        second.reset();
    });
    a.join();
    b.join();
    EXPECT_TRUE(mem_get_tbb_track_alloc_dealloc());
    const std::uint64_t before = mem_get_current_bytes();
    map(0, 1 << 20);
    EXPECT_EQ(mem_get_current_bytes() - before, 1 << 20);
    unmap(0, 1 << 20);

    // A guard made while tracking is off leaves it off.
    mem_set_tbb_track_alloc_dealloc(false);
    { const MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT guard; }
    EXPECT_FALSE(mem_get_tbb_track_alloc_dealloc());
}

TEST(MemTracking, UnknownBlocksGoToTheCatchAllRecordEvenAfterAReset) {
    mem_enable_tracking(MEM_TRACKING_PER_FILELINE | MEM_TRACKING_PER_LIBRARY | MEM_TRACKING_BIN_TAGS);
    map(0, 64);
    MEM_ADDRESS_TRACKER site;
    MEMORY_TRACKER_BASE module;
    EXPECT_TRUE(mem_get_address_tracker(g_ranges, site));
    mem_reset_tracking_entries();
    EXPECT_FALSE(mem_get_address_tracker(g_ranges, site));
    EXPECT_FALSE(mem_get_module_tracker("OTHER", module));
    unmap(0, 64);
    ASSERT_TRUE(mem_get_address_tracker(nullptr, site) && mem_get_module_tracker("OTHER", module));
    EXPECT_EQ(site.current_bytes, -64);
    EXPECT_EQ(module.current_blocks, -1);

    std::ostringstream good;
    std::ostream failed(nullptr);
    EXPECT_FALSE(mem_dump_tbb_module_tracking(good, failed));
    mem_dump_tbb_subsystem_tracking(good);
    EXPECT_THAT(good.str(),
                StartsWith("MEM: TBB Subsystem Tracking Memory Snapshot.\n\nSubsystem\tCurrent bytes\tPeak"));
}

TEST(MemTracking, MisuseIsAnInternalError) {
    std::uint64_t bytes = 0;
    mem_set_tbb_memory_tracking_enabled(true);
    EXPECT_INTERNAL_ERROR(mem_close_profile_bin("", &bytes, &bytes, &bytes), "!stack.empty()");
    EXPECT_INTERNAL_ERROR(mem_set_tbb_exe_string(nullptr), "exe_string != nullptr");
    const CHILD_RESULT result = run_plain("wrong_tag", {{"mem_profile_all", "on"}});
    EXPECT_THAT(result.out + result.err, HasSubstr("name == get_curr_name()"));
}

TEST(MemTracking, BinsAndTagsAreChargedAndReported) {
    EXPECT_EQ(run_plain("bins", {{"mem_profile_all", "on"}}).out, "2048 1050624 3147776");
    EXPECT_EQ(read_file("mem_tbb_pbin_stats.probe.log"),
              "Memory Tracking - Profile Bin Stats\n\nName\tMax bytes\tPeak bytes\tCumulative bytes\tCurrent bytes\n"
              "Root\t2048\t2048\t2048\t2048\nfit::parse\t1048576\t1048576\t1048576\t0\n"
              "fit::route\t2097152\t2097152\t2097152\t0\n");
    EXPECT_THAT(read_file("mem_tbb_pbin_tag_stats_mb.probe.log"), EndsWith("\nfit\t3.000\t3.000\t3.000\t0.000\n"));
    EXPECT_THAT(
        read_file("mem_tbb_pbin_tag_timeline_detailed.probe.log"),
        HasSubstr("\n\n\tRoot\tfit\nRoot\t2048\t0\nfit::route\t2048\t3145728\nRoot\t2048\t0\nTime spent dumping:\t"));
    EXPECT_THAT(
        read_file("mem_tbb_timeline.probe.log"),
        HasSubstr("\tMisc\tOTHER\tplain_heap_probe\nOther\t0\t0\t2048\nfit\t0\t0\t1050624\nOther\t0\t0\t2048\n"));
}

TEST(MemTracking, TheSummarySumsAllButTheLargestEighteen) {
    const std::string out = run_plain("many_tags", {{"mem_profile_per_bin_detailed", "on"}}).out;
    EXPECT_THAT(out, HasSubstr("\tMisc\tt3\tt4\t"));
    EXPECT_THAT(out, HasSubstr("\nRoot\t3\t3\t4\t"));
}

TEST(MemTracking, AFlushedPeakOutlivesASmallerOne) {
    run_plain("flush", {{"mem_profile_per_fileline", "on"}});
    EXPECT_THAT(read_file("mem_tbb_subsystem.zeb.log"),
                HasSubstr("\nplain_heap_probe\t0\t9000\t11000\t11000\t0\t0\t1\t2\n"));
}

// Standard output is a file here, which the C library buffers whole.
TEST(MemTracking, DebugLinesKeepTheirPlaceAmongTheProgramsOwn) {
    const CHILD_RESULT result = run_plain("steps", {{"mem_profile_per_fileline", "on"}, {"debug_msg", "on"}});
    EXPECT_THAT(result.out, MatchesRegex("(Debug: MEM: [^\n]*\n)*step 1\nstep 2\n(Debug: MEM: [^\n]*\n)*"
                                         "Debug: MEM: Memory tracking: recording peak bytes at 9000 [^\n]*\n"
                                         "step 3\n"
                                         "Debug: MEM: Memory tracking: memory threshold peak was reset from 9000\n"
                                         "step 4\n(Debug: MEM: [^\n]*\n)*"));
}

// The form is set once tracking runs, so the lines before the first step are plain.
TEST(MemTracking, DebugLinesTakeTheProcesssInterprocessForm) {
    const CHILD_RESULT result = run_plain("json_steps", {{"mem_profile_per_fileline", "on"}, {"debug_msg", "on"}});
    const std::string script =
        "import json, sys\n"
        "lines = sys.stdin.read().split('step 1\\n')[1].splitlines()\n"
        "print(*(line if line.startswith('step') else json.loads(line)['text'] for line in lines), sep='\\n')\n";
    EXPECT_THAT(output_of({"python3", "-c", script}, {.input = result.out}),
                MatchesRegex("step 2\n(MEM: [^\n]*\n)*"
                             "MEM: Memory tracking: recording peak bytes at 9000 [^\n]*\n"
                             "step 3\n"
                             "MEM: Memory tracking: memory threshold peak was reset from 9000\n"
                             "step 4\n(MEM: [^\n]*\n)*"));
}

TEST(MemTracking, FastLeakSummariesAreAppended) {
    run_plain("flush", {{"mem_check_leaks_fast", "on"}});
    run_plain("flush", {{"mem_check_leaks_fast", "on"}});
    const std::string summary =
        " memory leak summary\n===============================\nLeaked bytes:                 0\n"
        "Peak bytes on heap:        9000\n===============================\n\n";
    EXPECT_EQ(read_file("mem_tbb_fast_leak_warning.log"),
              "For more detail, use INI mem_check_leaks=on\n\n" + summary + summary);
}

TEST(MemTracking, FaultsInTheFiltersFileAreReportedByLine) {
    write_file("filters", "filter_module foo\n # note\n\nfilter_module #\nfilter_function a b\n#x y\n");
    EXPECT_THAT(
        run_plain("mask", {{"mem_user_defined_filters_file", "filters"}, {"mem_check_leaks", "1"}, {"debug_msg", "1"}})
            .out,
        HasSubstr("Debug: MEM: accepting module filter: \"foo\"\n"
                  "Debug: MEM: lineno 4: missing filter argument\n"
                  "Debug: MEM: lineno 5: unexpected text following filter argument\n"
                  "Debug: MEM: line 6: unexpected filter command: \"#x\"\n"
                  "Debug: MEM: accepted 1 user defined filter (3 errors)\n"));
}

}  // namespace
