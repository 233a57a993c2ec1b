#include <pthread.h>
#include <cstdlib>
#include <optional>
#include <thread>

#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/gen/profiling/gen_morlak.h"
#include "trelk/nuk/gen/profiling/tests/profiling_fixture.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using BINS = GEN_PROFILE_BINS;
using ProfileBins = PROFILING_FIXTURE;

// The counts of ignored opens and full queues that the end posts are those of the whole process.
TEST_F(ProfileBins, CountsIntervalsOfEveryKindOfBin) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    pretend_development_build();
    start({"gen_print_profile_bins", "show_ignored_bin_warnings"});
    for (int round = 0; round < 3; ++round) {
        const GEN_PROFILER outer("T", "outer");
        const GEN_PROFILER recursion("T", "outer");
        for (int i = 0; i < 7; ++i) {
            const GEN_PROFILER deferred("T", "deferred", DEFERRED);
            visit("inner");
        }
        const GEN_PROFILER ignored("T", "ignored", GEN_PB_FLAGS_IGNORED);
        EXPECT_EQ(visit("lost"), nullptr);
        visit("also ignored", GEN_PB_FLAGS_IGNORED);
    }
    {
        const GEN_PROFILE_PROFILING_ON_OFF pause(true);
        visit("paused");
    }
    visit("last", DEFERRED);
    finish();

    EXPECT_THAT(outline(),
                ElementsAre("1 app", "3 app::outer", "21 app::outer::deferred", "21 app::outer::deferred::inner",
                            "0 app::outer::deferred::OTHER", "0 app::outer::OTHER", "1 app::last", "0 app::OTHER"));
    EXPECT_THAT(messages(), HasSubstr("Tried to open bin 'lost' during ignored bin 'ignored'"));
    EXPECT_THAT(messages(), HasSubstr("GEN: 3 bins may have been ignored improperly"));
}

TEST_F(ProfileBins, DeferredEventsWaitForTheTenth) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    start();
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(BINS::open("T", i % 2 == 0 ? "a" : "b", DEFERRED), nullptr);
    }
    EXPECT_EQ(path_of(gen_profile_bin_get_current_bin()), "app");
    BINS::open("T", "c", DEFERRED);
    EXPECT_EQ(path_of(gen_profile_bin_get_current_bin()), "app/a/b/a/b/a/b/a/b/a/c");
    BINS::force_finalize("app");
    EXPECT_THAT(messages(), HasSubstr("Deleted all bins; buffer was full 1 times"));
}

TEST_F(ProfileBins, ImmediateBinClosesAtOnceAfterADeferredChild) {
    pretend_development_build();
    start();
    const GEN_PROFILE_BIN* const root = gen_profile_bin_get_current_bin();
    BINS::open("T", "by name", IMMEDIATE);
    visit("child", DEFERRED);
    BINS::close(std::string("by name").c_str());
    EXPECT_EQ(gen_profile_bin_get_current_bin(), root);

    const GEN_PROFILE_BIN* const bin = BINS::open("T", "by itself", IMMEDIATE);
    BINS::open("T", "child", DEFERRED);
    visit("grandchild");
    BINS::close("child");
    bin->close();
    EXPECT_EQ(gen_profile_bin_get_current_bin(), root);
}

TEST_F(ProfileBins, PathsRewriteScopesAndSkipNamelessBins) {
    start();
    const GEN_PROFILER outer("T", "A::B:::");
    const GEN_PROFILER nameless("T", "");
    const GEN_PROFILER inner("T", "C");
    EXPECT_EQ(path_of(inner.bin()), "app/A->B->:/C");
    std::string path;
    inner->get_name(path, "::", outer.bin());
    EXPECT_EQ(path, "A->B->:::C");
    std::vector<std::string> names = {"kept"};
    inner->get_name_list(names);
    EXPECT_THAT(names, ElementsAre("kept", "app", "A->B->:", "", "C"));
}

TEST_F(ProfileBins, MetricsTellTheLastIntervalFromTheTotal) {
    start();
    {
        const GEN_PROFILER busy("T", "work");
        burn_cpu(60ms);
    }
    const GEN_PROFILE_BIN* const bin = BINS::open("T", "work", IMMEDIATE);
    std::this_thread::sleep_for(50ms);
    EXPECT_GE(bin->get_last_wc_sec(), 0.05);
    EXPECT_GE(bin->get_metric(GEN_PB_METRIC_WC, true), 0.1);
    bin->close();
    EXPECT_GE(bin->get_last_wc_sec(), 0.05);
    EXPECT_LT(bin->get_last_cpu_sec(), 0.04);
    EXPECT_GE(bin->get_metric(GEN_PB_METRIC_CPU, true), 0.05);
    EXPECT_EQ(bin->get_metric(GEN_PB_METRIC_WC_FAILURES, true), 0);
}

// The first start measures what a bin costs; the second, which does not, corrects no figure by it.
TEST_F(ProfileBins, RatiosCorrectTheEstimateAlsoAfterASecondStart) {
    start({"gen_print_profile_bins"});
    finish();
    unsetenv("gen_print_profile_bins");
    start();
    BINS::set_cpu_to_wc_estimated_ratio("app/*/*/twice", 4);
    BINS::set_cpu_to_wc_estimated_ratio("*/parent/twice/*", 5);
    BINS::set_cpu_to_wc_estimated_ratio("parent/*", 6);  // not from the root, so it matches nothing
    const auto work = [](const char* name) {
        const GEN_PROFILER profiler("T", name);
        burn_cpu(20ms);
        return profiler.bin();
    };
    const GEN_PROFILE_BIN* const parent = BINS::open("T", "parent", IMMEDIATE);
    const GEN_PROFILE_BIN* const halved = work("FLOW_DIRECTOR::work");
    const GEN_PROFILE_BIN* const ambiguous = work("twice");
    parent->close();

    const auto estimate = [](const GEN_PROFILE_BIN* bin) { return bin->get_metric(GEN_PB_METRIC_WC_EST, true); };
    EXPECT_NEAR(estimate(halved), halved->get_last_cpu_sec() / 2, 1e-6);
    EXPECT_EQ(estimate(ambiguous), 0);
    EXPECT_NEAR(estimate(parent), parent->get_last_cpu_sec() - estimate(halved) - ambiguous->get_last_cpu_sec(), 1e-6);
    EXPECT_THAT(messages(), HasSubstr("for bin app/parent/twice. Disabling CPU:WC.\n\n"
                                      "GEN:   WARNING: first ratio: 4.0 (app/*/*/twice)\n"
                                      "GEN:   WARNING: additional ratio: 5.0 (*/parent/twice/*)\n"));
}

TEST_F(ProfileBins, OtherThreadsChangeAndLearnNothing) {
    start({"gen_print_profile_bins"});
    const GEN_PROFILE_BIN* const root = gen_profile_bin_get_current_bin();
    std::thread([&] {
        const GEN_PROFILE_PROFILING_ON_OFF pause(true);
        EXPECT_EQ(visit("worker"), nullptr);
        root->close();
        EXPECT_EQ(root->get_last_wc_sec(), -1);
        EXPECT_EQ(path_of(root), "");
    }).join();
    finish();
    EXPECT_THAT(outline(), ElementsAre("1 app"));
}

TEST_F(ProfileBins, CloseRecursivelyEndsIgnoredBinsOnItsWay) {
    pretend_development_build();
    start();
    const GEN_PROFILE_BIN* const outer = BINS::open("T", "outer", IMMEDIATE);
    BINS::open("T", "inner", DEFERRED);
    BINS::close_recursively(outer);
    EXPECT_EQ(path_of(gen_profile_bin_get_current_bin()), "app");

    BINS::open("T", "ignored", GEN_PB_FLAGS_IGNORED);
    BINS::force_finalize("app");
    EXPECT_THAT(messages(), HasSubstr("Deleted all bins"));
}

TEST_F(ProfileBins, CloseRecursivelyStopsWhenTheBinIsNotOpen) {
    start();
    BINS::close_recursively(visit("closed"));
    EXPECT_EQ(gen_profile_bin_get_current_bin(), nullptr);
}

TEST_F(ProfileBins, MisuseIsAnInternalErrorInADevelopmentBuild) {
    pretend_development_build();
    EXPECT_INTERNAL_ERROR(finish(), "l_gen_pb_thread == std::this_thread::get_id()");
    EXPECT_INTERNAL_ERROR((setenv("gen_morlak_profile_tag", "x", 1), start()), "USE_MORLAK=1");
    EXPECT_INTERNAL_ERROR((setenv("gen_undolr_profile_bin", "x", 1), start()), "USE_UNDOLR=1");
    start();
    const GEN_PROFILE_BIN* const closed = visit("closed");
    const GEN_PROFILE_BIN* const open = BINS::open("T", "open", IMMEDIATE);
    std::string path;
    EXPECT_INTERNAL_ERROR(start(), "GEN_PB_IMPL::get_root_bin() == 0LL");
    EXPECT_INTERNAL_ERROR(BINS::close("other"), "Can't close bin");
    EXPECT_INTERNAL_ERROR(closed->close(), "Unable to close bin \"app/closed\".  Current open bin was \"app/open\"");
    EXPECT_INTERNAL_ERROR(open->get_metric(GEN_PB_METRIC_PEAK_MEM, true), "m_open_count == 0");
    EXPECT_INTERNAL_ERROR(open->get_metric(3, true), "unknown metric");
    EXPECT_INTERNAL_ERROR(open->get_name(path, closed), "m_parent");
    EXPECT_INTERNAL_ERROR(finish(), "GEN_PB_IMPL::get_current_bin() == 0LL");
    EXPECT_INTERNAL_ERROR((BINS::close(), BINS::close(), BINS::close()), "bin != 0LL");
}

// What an ended profiling leaves behind keeps a later start from profiling again in this process.
TEST_F(ProfileBins, MisuseEndsProfilingInACustomerBuild) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    start({"gen_print_profile_bins"});
    BINS::close("other");
    EXPECT_THAT(messages(), HasSubstr("Error: trying to close other but open bin is app"));
    EXPECT_EQ(visit("later"), nullptr);
    BINS::force_finalize("app");
    EXPECT_FALSE(brenvox_testing::file_exists("profile_bins_app.log"));
}

TEST_F(ProfileBins, CopiedProfilerTakesOverTheClose) {
    start();
    std::optional<GEN_PROFILER> original(std::in_place, "T", "scope");
    std::optional<GEN_PROFILER> copy(*original);
    EXPECT_INTERNAL_ERROR(GEN_PROFILER{*original}, "other.m_is_orig");
    original.reset();
    EXPECT_EQ(gen_profile_bin_get_current_bin(), copy->bin());
    copy.reset();
    EXPECT_EQ(path_of(gen_profile_bin_get_current_bin()), "app");
}

TEST_F(ProfileBins, DeepTreeNeedsNoDeepStack) {
    const auto profile = [](void*) -> void* {
        start({"gen_print_profile_bins"});
        for (int level = 0; level < 4000; ++level) {
            BINS::open("T", level % 2 == 0 ? "a" : "b", DEFERRED);
        }
        BINS::force_finalize("app");
        return nullptr;
    };
    pthread_attr_t small_stack;
    pthread_attr_init(&small_stack);
    pthread_attr_setstacksize(&small_stack, 128 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &small_stack, profile, nullptr), 0);
    pthread_join(thread, nullptr);
    EXPECT_EQ(read_report().size(), 2 * 4000u + 1);
}

TEST(Morlak, ManagerLivesUntilDestroyed) {
    GEN_MORLAK_MANAGER::destroy();
    GEN_MORLAK_MANAGER* const manager = GEN_MORLAK_MANAGER::get_or_create();
    EXPECT_EQ(GEN_MORLAK_MANAGER::get_or_create(), manager);
    GEN_MORLAK_MANAGER::destroy();
    EXPECT_EQ(GEN_MORLAK_MANAGER::s_instance, nullptr);
    EXPECT_NE(GEN_MORLAK_MANAGER::get_or_create(), nullptr);
}

}  // namespace
