#include "tov/dcl/mode/dcl_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "testing/child_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"

namespace {

using namespace DCL_ENV;

// For what nothing turns back once a test has set it.
using brenvox_testing::expect_in_fork;

TEST(Mode, TheAnalyzerNeedsTovModeAndOutlastsIt) {
    EXPECT_FALSE(is_tov_mode() || is_gdr_rtl_analyzer_mode());
    EXPECT_INTERNAL_ERROR(enable_gdr_rtl_analyzer_mode(), "gdr_rtl_analyzer mode requires tov mode.");
    expect_in_fork([] {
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
    expect_in_fork([] {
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
    expect_in_fork([] {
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
