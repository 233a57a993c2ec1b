#include <gmock/gmock.h>

#include <barrier>
#include <climits>
#include <clocale>
#include <string>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "testing/saved_environment.h"
#include "trelk/nuk/cfg_ini/cfg_ini_dyn.h"
#include "trelk/nuk/cfg_ini/cfg_ini_globals.h"
#include "trelk/nuk/cfg_ini/cfg_ini_modes.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_ini_usage.h"

namespace {

using namespace brenvox_testing;
using testing::ElementsAre;
using testing::Pair;

// Each test finds the settings of a program that has just started: what it sets, and the variables of its
// environment, go when it ends.
class FRESH_SETTINGS : public testing::Test {
protected:
    void TearDown() override { cfg_close_ini_file(); }

private:
    SAVED_ENVIRONMENT m_environment;
};
using CfgQuery = FRESH_SETTINGS;
using CfgUsage = FRESH_SETTINGS;
using CfgSwitches = FRESH_SETTINGS;
using CfgGlobals = FRESH_SETTINGS;
using CfgModes = FRESH_SETTINGS;
using CfgThreads = FRESH_SETTINGS;

TEST_F(CfgQuery, EachTextHasItsReadings) {
    const struct {
        const char* text;
        std::optional<bool> boolean;
        std::optional<int> integer;
        unsigned unsigned_or_42;
        std::optional<double> floating;
    } cases[] = {
        {"On", true, {}, 42, 0.0},
        {"TRUE", true, {}, 42, 0.0},
        {"false", false, {}, 42, 0.0},
        {"1", true, 1, 1, 1.0},
        {"0", false, 0, 0, 0.0},
        {"yes", {}, {}, 42, 0.0},
        {"+5", {}, {}, 42, 5.0},
        {" 7", {}, {}, 42, 7.0},
        {"0x10", {}, {}, 42, 16.0},
        {"1.5x", {}, {}, 42, 1.5},
        {"-2147483648", {}, INT_MIN, 42, -2147483648.0},
        {"2147483648", {}, {}, 2147483648U, 2147483648.0},
        {"4294967296", {}, {}, 42, 4294967296.0},
        {"", {}, {}, 42, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        cfg_set_value("Some_Long_Variable_Name", row.text);
        EXPECT_EQ(cfg_get_value_as<bool>("some_long_variable_name"), row.boolean);
        EXPECT_EQ(cfg_get_value_as<int>("SOME_LONG_VARIABLE_NAME"), row.integer);
        EXPECT_EQ(cfg_get_uint_value("some_long_variable_name", 42), row.unsigned_or_42);
        EXPECT_EQ(cfg_get_value_as<double>("some_long_variable_name"), row.floating);
    }
    EXPECT_EQ(cfg_get_value_as<std::string>("some_long_variable_name", "fallback"), "fallback");
}

TEST_F(CfgQuery, OnlyLettersIgnoreCase) {
    cfg_set_int_value("a[", 1);
    EXPECT_EQ(cfg_get_int_value("A[", 0), 1);
    EXPECT_EQ(cfg_get_int_value("a{", 0), 0);
}

TEST_F(CfgQuery, FloatingValuesIgnoreTheLocale) {
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.utf8"), nullptr);
    cfg_set_value("ratio", "1.5");
    EXPECT_EQ(cfg_get_float_value("ratio", 9), 1.5F);
    std::setlocale(LC_ALL, locale.c_str());
}

TEST_F(CfgQuery, DebugMessagesFollowTheStoresOwnSwitch) {
    const CHILD_RESULT result = run_forked([] {
        cfg_process_ini_string("ratio=1.5x;enable_benchmarking_mode=1", true);
        cfg_get_double_value("ratio", 9);
        cfg_set_on("debug_msg");
        cfg_get_double_value("ratio", 9);
        cfg_is_benchmarking_mode();
        cfg_is_benchmarking_mode();
    });
    EXPECT_EQ(result.out,
              "Debug: CFG_INI: Couldn't parse ini setting ratio=(1.5x) as a floating point value\n"
              "Debug: CFG_INI: Benchmarking Mode Enabled\n");
}

TEST_F(CfgQuery, DebugAnswersAreLookedUpOnlyAfterAChange) {
    bool debug = true;
    int level = 0;
    for (int call = 0; call < 3; ++call) {
        cfg_check_debug_ini_values(&debug, nullptr, &level);
    }
    EXPECT_FALSE(debug);
    EXPECT_EQ(level, 2);
    std::string name;
    std::string value;
    EXPECT_EQ(cfg_get_single_most_accessed_ini(name, value), 0U);

    cfg_process_ini_string("debug_msg=on;debug_msg_level=5", true);
    cfg_check_debug_ini_values(&debug, nullptr, &level);
    EXPECT_TRUE(debug);
    EXPECT_EQ(level, 5);
    cfg_close_ini_file();
    cfg_check_debug_ini_values(nullptr, nullptr, &level);
    EXPECT_EQ(level, 2);
}

TEST_F(CfgQuery, PlainExportCopiesOnlyWhatFits) {
    cfg_set_value("word", "hello");
    const char* args[] = {"word", ""};
    char buffer[8] = "-------";
    EXPECT_EQ(cfg_ini_get_value_for_throv(nullptr, args, buffer, 5), 5);
    EXPECT_STREQ(buffer, "-------");
    EXPECT_EQ(cfg_ini_get_value_for_throv(nullptr, args, buffer, 6), 0);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(cfg_ini_get_value_for_throv(nullptr, args + 1, buffer, 6), -1);
    const char* no_name[] = {nullptr};
    EXPECT_EQ(cfg_ini_get_value_for_throv(nullptr, no_name, buffer, 6), -1);
}

TEST_F(CfgQuery, PlainExportsTakeANullNameForNoVariable) {
    cfg_set_value("word", "7");
    EXPECT_TRUE(cfg_dyn_is_on(nullptr, true));
    int number = 0;
    cfg_dyn_get_int_value(nullptr, &number, 3);
    EXPECT_EQ(number, 3);
    std::string text = "old";
    cfg_dyn_get_value(nullptr, &text);
    EXPECT_EQ(text, "");
    cfg_dyn_get_value("word", &text);
    EXPECT_EQ(text, "7");
}

TEST_F(CfgUsage, ReportsCountLookupsAndUsableReadings) {
    cfg_process_ini_string("a=1;b=text;idle=1;msg_DEBUG_msg=on", false);
    cfg_process_ini_string("cfg_min_accessed_to_report=2;cfg_max_to_report=3", true);
    for (const char* name : {"a", "a", "b", "b", "new", "new", "new", "new"}) {
        cfg_get_int_value(name, 0);
    }
    for (int query = 0; query < 4; ++query) {
        cfg_is_on("msg_debug_msg");
    }

    std::map<std::string, std::string> used = {{"a", "kept"}};
    cfg_get_used_variable_value_map(&used);
    EXPECT_THAT(used, ElementsAre(Pair("a", "kept"), Pair("msg_DEBUG_msg", "on")));

    std::string name;
    std::string value;
    EXPECT_EQ(cfg_get_single_most_accessed_ini(name, value), 3U);
    EXPECT_EQ(name, "new");

    std::vector<std::pair<std::string, std::string>> ranking;
    cfg_get_most_accessed(&ranking);
    EXPECT_THAT(ranking, ElementsAre(Pair("msg_DEBUG_msg", "4"), Pair("new", "3"), Pair("b", "2")));
}

TEST_F(CfgSwitches, DefaultsNeedTheExactNameButValuesDoNot) {
    EXPECT_TRUE(cfg_is_on("msg_sqlite"));
    EXPECT_FALSE(cfg_is_on("MSG_SQLITE"));
    EXPECT_TRUE(cfg_is_on(CFG_INI_MSG_SQLITE));
    EXPECT_EQ(cfg_get_int_value(CFG_INI_MSG_SQLITE), 0);
    cfg_set_off("MSG_SQLITE");
    EXPECT_FALSE(cfg_is_on(CFG_INI_MSG_SQLITE));

    cfg_set_value(CFG_INI_MSG_DISABLE_CRASH_REPORTER, "");
    EXPECT_EQ(cfg_get_value(CFG_INI_MSG_DISABLE_CRASH_REPORTER), "off");
    EXPECT_EQ(cfg_get_ini_var_enum_from_string("gui_enable_logging_user_action"), 29);
    EXPECT_INTERNAL_ERROR(cfg_is_on(CFG_INI_VAR_END), "ini_enum >= CFG_INI_VAR_BEGIN && ini_enum < CFG_INI_VAR_END");
}

TEST_F(CfgGlobals, FollowSetsOfTheirExactNameAndResetAtClose) {
    write_file("brenvox.ini", "level = 5\n");
    const CFG_INI_INT level("level", 3);
    const CFG_INI_DOUBLE ratio("level", 0.5);
    const CFG_INI_STRING text("level");
    EXPECT_EQ(level, 5);

    cfg_set_value("level", "7.25");
    EXPECT_EQ(level, 3);
    EXPECT_EQ(ratio, 7.25);
    cfg_set_value("LEVEL", "8");
    EXPECT_EQ(level, 3);

    cfg_close_ini_file();
    EXPECT_EQ(ratio, 0.5);
    EXPECT_EQ(static_cast<const std::string&>(text), "7.25");
    cfg_read_ini_file();
    EXPECT_EQ(level, 5);
}

TEST_F(CfgGlobals, ACallbackMayDestroyALaterOne) {
    struct COUNTER : CFG_INI_CALLBACK {
        explicit COUNTER(int& count) : CFG_INI_CALLBACK("name"), refreshes(count) {}
        void refresh() override {
            ++refreshes;
            victim.reset();
        }
        int& refreshes;
        std::unique_ptr<COUNTER> victim;
    };
    int refreshes = 0;
    COUNTER first(refreshes);
    first.victim = std::make_unique<COUNTER>(refreshes);
    const COUNTER last(refreshes);
    cfg_set_on("name");
    EXPECT_EQ(refreshes, 2);
}

TEST_F(CfgModes, AreFixedAtTheFirstCallButCanBeForcedOff) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    cfg_set_on("disable_zexe_cmd_mode");
    EXPECT_FALSE(cfg_is_zexe_cmd_mode());
    EXPECT_TRUE(cfg_is_zexe_mode());
    EXPECT_FALSE(cfg_is_jtag_server_mode());
    cfg_process_ini_string("jtag_server_mode=on;jtag_auto_config=on", true);
    EXPECT_FALSE(cfg_is_jtag_server_mode());
    EXPECT_TRUE(cfg_jtag_auto_config());
    cfg_force_zexe_mode_off();
    EXPECT_FALSE(cfg_is_zexe_mode());
    EXPECT_FALSE(cfg_is_zexe_rpt_mode());
}

TEST_F(CfgThreads, TheFirstReadHappensOnceAndWhole) {
    constexpr int THREADS = 16;
    write_file("brenvox.ini", "shared = 1\n" + std::string(100'000, '\n'));
    setenv("BRENVOX_INI_VARS", "shared=2", 1);
    cfg_close_ini_file();

    std::barrier together(THREADS);
    std::vector<std::jthread> threads;
    for (int number = 0; number < THREADS; ++number) {
        threads.emplace_back([&together, number] {
            const std::string name = "own_" + std::to_string(number);
            together.arrive_and_wait();
            EXPECT_EQ(cfg_get_int_value("shared", 0), 2);
            const CFG_INI_INT own(name.c_str(), -1);
            cfg_set_int_value(name, number);
            together.arrive_and_wait();
            EXPECT_EQ(cfg_get_int_value(name, -1), number);
            EXPECT_EQ(own, number);
            together.arrive_and_wait();
            cfg_close_ini_file();
            EXPECT_EQ(own, -1);
            EXPECT_EQ(cfg_get_int_value("shared", 0), 2);
        });
    }
}

}  // namespace
