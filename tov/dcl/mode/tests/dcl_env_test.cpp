#include "tov/dcl/mode/dcl_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>

#include "testing/child_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"

namespace {

using namespace DCL_ENV;

// Runs the body in a fork, whose failures are the test's. For what nothing turns back once the body has set it.
void in_a_fork(const std::function<void()>& body) {
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_forked([&] {
        body();
        std::fflush(nullptr);
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
    });
    EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
}

TEST(Mode, TheAnalyzerNeedsTovModeAndOutlastsIt) {
    EXPECT_FALSE(is_tov_mode() || is_gdr_rtl_analyzer_mode());
    EXPECT_INTERNAL_ERROR(enable_gdr_rtl_analyzer_mode(), "gdr_rtl_analyzer mode requires tov mode.");
    in_a_fork([] {
        enable_tov_mode();
        enable_gdr_rtl_analyzer_mode();
        disable_tov_mode();
        EXPECT_FALSE(is_tov_mode());
        EXPECT_TRUE(is_gdr_rtl_analyzer_mode());
    });
}

TEST(Mode, OptionsWishForNothingUntilTheyAreSet) {
    EXPECT_FALSE(is_tov_mode_from_local_option() || is_classic_mode_from_local_option());
    EXPECT_FALSE(is_tov_mode_from_user_option() || is_classic_mode_from_user_option());
    in_a_fork([] {
        for (const bool tov : {false, true}) {
            set_local_option_tov_mode(tov);
            EXPECT_EQ(is_tov_mode_from_local_option(), tov);
            EXPECT_EQ(is_classic_mode_from_local_option(), !tov);
            ASSERT_TRUE(cfg_set_user_ini_value(TOV_COMPILATION_MODE_23_4, tov ? "on" : "off"));
            EXPECT_EQ(is_tov_mode_from_user_option(), tov);
            EXPECT_EQ(is_classic_mode_from_user_option(), !tov);
        }
        EXPECT_FALSE(is_tov_mode());
    });
}

TEST(Mode, TheDeveloperSettingIsReadOnce) {
    const auto ask_twice = [] {
        std::cout << is_tov_mode_for_developer_testing() << is_classic_mode_for_developer_testing();
        setenv("TOV_MODE_FOR_REGTEST", "on", 1);
        std::cout << is_tov_mode_for_developer_testing() << is_classic_mode_for_developer_testing() << std::flush;
    };
    EXPECT_EQ(brenvox_testing::run_forked(ask_twice).out, "0000");
    for (const auto& [setting, answers] : {std::pair{"ON", "1010"}, {"Off", "0101"}, {"only", "0000"}}) {
        EXPECT_EQ(brenvox_testing::run_forked(ask_twice, {{{"TOV_MODE_FOR_REGTEST", setting}}}).out, answers);
    }
}

TEST(Mode, TheFacadeSwitchIsReadOnceInTovMode) {
    EXPECT_FALSE(use_tov_zmu_facade());
    in_a_fork([] {
        cfg_set_on("tov_zmu_facade_dev");
        enable_tov_mode();
        EXPECT_TRUE(use_tov_zmu_facade());
        cfg_set_off("tov_zmu_facade_dev");
        disable_tov_mode();
        EXPECT_FALSE(use_tov_zmu_facade());
        enable_tov_mode();
        EXPECT_TRUE(use_tov_zmu_facade());
    });
}

}  // namespace
