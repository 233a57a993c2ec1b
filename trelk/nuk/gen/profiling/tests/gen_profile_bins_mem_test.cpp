#include <cstdlib>

#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/gen/profiling/tests/profiling_fixture.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"

namespace {

using namespace brenvox_testing;
using testing::ElementsAre;
using testing::IsEmpty;

class ProfileMemory : public PROFILING_FIXTURE {
protected:
    ~ProfileMemory() override {
        mem_disable_tracking(MEM_TRACKING_PER_FILELINE | MEM_TRACKING_ALLOC_DEALLOC);
        mem_set_tbb_memory_tracking_enabled(false);
    }

    static std::vector<std::string> dumps(const std::string& prefix = "mem_tbb_") {
        std::vector<std::string> names = list_directory(".");
        std::erase_if(names, [&](const std::string& name) { return !name.starts_with(prefix); });
        return names;
    }

    static void start_with_stages(const std::string& table) {
        write_file("stages.txt", table);
        setenv("gen_mem_fileline_profiling_bins_file", "stages.txt", 1);
        start({"gen_enable_mem_fileline_profiling"});
    }
};

TEST_F(ProfileMemory, BinReportsItsFirstStartLastEndAndHighestPeak) {
    constexpr size_t MIB = 1 << 20;
    static char blocks[2];
    mem_enable_tracking(MEM_TRACKING_ALLOC_DEALLOC);
    mem_set_tbb_memory_tracking_enabled(true);
    start();
    {
        const GEN_PROFILER first("T", "work");
        mem_notify_memory_mapping_added(&blocks[0], 8 * MIB);
        mem_notify_memory_mapping_added(&blocks[1], 32 * MIB);
        mem_notify_memory_mapping_removed(&blocks[1], 32 * MIB);
    }
    const GEN_PROFILE_BIN* const bin = visit("work");
    const double at_start = bin->get_metric(GEN_PB_METRIC_START_MEM, true);
    EXPECT_NEAR(bin->get_metric(GEN_PB_METRIC_END_MEM, true) - at_start, 8, 0.5);
    EXPECT_NEAR(bin->get_metric(GEN_PB_METRIC_PEAK_MEM, true) - at_start, 40, 0.5);
    finish();
    EXPECT_TRUE(file_exists("profile_bins_app.log"));  // tracking alone asks for the report
}

// The switch of the stages is read at the first start, and the stages reached stay reached.
TEST_F(ProfileMemory, StagesOnlyMoveForwardAndAreDumpedWhenTheyEnd) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    mem_enable_tracking(MEM_TRACKING_PER_FILELINE);
    start({"gen_enable_mem_fileline_profiling"});
    visit("not_flow_route_init");
    visit("flow_early_place_init");
    EXPECT_THAT(dumps(), IsEmpty());
    visit("flow_route_init");
    visit("Placer");
    EXPECT_THAT(dumps(), ElementsAre("mem_tbb_fileline.early_place.log", "mem_tbb_subsystem.early_place.log"));
    finish();
    EXPECT_THAT(dumps("mem_tbb_fileline"),
                ElementsAre("mem_tbb_fileline.early_place.log", "mem_tbb_fileline.router.log"));
}

TEST_F(ProfileMemory, StageFileReplacesTheDefaultTable) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    EXPECT_INTERNAL_ERROR(start_with_stages(" a,b,c \n"), "from stages.txt: 'a,b,c' (expected comma-separated pair)");
    EXPECT_INTERNAL_ERROR(start_with_stages("a,(\n"), "Error compiling regular expression: ");

    mem_enable_tracking(MEM_TRACKING_PER_FILELINE);
    start_with_stages("  # a comment\n\nroot,app\n reading ,\tload.* \r\n");
    visit("flow_plan");
    visit("load design");
    finish();
    EXPECT_THAT(dumps("mem_tbb_fileline"), ElementsAre("mem_tbb_fileline.reading.log"));
}

TEST_F(ProfileMemory, SelectedBinIsTrackedInDetailWhileOpen) {
    setenv("gen_mem_fileline_profile_bin", "(", 1);
    EXPECT_INTERNAL_ERROR(start(), "Error compiling regular expression \"(\"");

    setenv("gen_mem_fileline_profile_bin", "A::.*", 1);
    start();
    visit("not A::b");
    const GEN_PROFILE_BIN* const bin = GEN_PROFILE_BINS::open("T", "A::b/c", IMMEDIATE);
    EXPECT_TRUE(mem_tracking_is_enabled(MEM_TRACKING_PER_LIBRARY | MEM_TRACKING_PER_FILELINE));
    bin->close();
    EXPECT_FALSE(mem_tracking_is_enabled(MEM_TRACKING_PER_FILELINE));
    EXPECT_THAT(dumps(), ElementsAre("mem_tbb_fileline_A->b_c_1.log", "mem_tbb_subsystem_A->b_c_1.log",
                                     "mem_tbb_timeline_A->b_c_1.log", "mem_tbb_timeline_detailed_A->b_c_1.log"));
}

}  // namespace
