// The helper with which tests give back the variables that they set.
#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <string>

#include "testing/saved_environment.h"
#include "testing/scoped_settings.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_ini_usage.h"

namespace {

using brenvox_testing::SCOPED_SETTINGS;

class ScopedSettings : public testing::Test {
protected:
    ~ScopedSettings() override { cfg_close_ini_file(); }

    brenvox_testing::SAVED_ENVIRONMENT m_environment;
};

// Every query reads a variable that was unset before the scope as unset again, a known switch as its own default.
TEST_F(ScopedSettings, AnUnsetVariableReadsAsUnsetAgain) {
    {
        const SCOPED_SETTINGS settings{"scoped_plain", "reserved_switch_4", "reserved_switch_0"};
        cfg_set_value("scoped_plain", "12");
        cfg_set_off("reserved_switch_4");
        cfg_set_on("reserved_switch_0");
        ASSERT_EQ(cfg_get_int_value("scoped_plain", 0), 12);
    }
    EXPECT_EQ(cfg_get_value("scoped_plain"), "");
    EXPECT_EQ(cfg_get_value_as<std::string>("scoped_plain"), std::nullopt);
    EXPECT_EQ(cfg_get_value_as<bool>("scoped_plain"), std::nullopt);
    EXPECT_EQ(cfg_get_int_value("scoped_plain", -4), -4);
    EXPECT_EQ(cfg_get_double_value("scoped_plain", 0.5), 0.5);
    EXPECT_FALSE(cfg_is_on("scoped_plain"));
    EXPECT_TRUE(cfg_is_on("scoped_plain", true));
    EXPECT_TRUE(cfg_is_on("reserved_switch_4"));
    EXPECT_FALSE(cfg_is_on("reserved_switch_0"));
    std::map<std::string, std::string> used;
    cfg_get_used_variable_value_map(&used);
    EXPECT_FALSE(used.contains("scoped_plain"));
}

// A variable from the environment's list keeps its text, and its origin, whatever the scope set it to.
TEST_F(ScopedSettings, ASetVariableGetsItsTextBack) {
    setenv("BRENVOX_INI_VARS", "scoped_outside=7", 1);
    cfg_close_ini_file();
    {
        const SCOPED_SETTINGS settings{"scoped_outside", "SCOPED_OUTSIDE"};
        cfg_set_value("scoped_outside", "8");
        cfg_set_value("Scoped_Outside", "9");
    }
    EXPECT_EQ(cfg_get_value("scoped_outside"), "7");
    EXPECT_EQ(cfg_get_int_value("scoped_outside", 0), 7);
    EXPECT_TRUE(cfg_ini_is_external("scoped_outside"));
}

}  // namespace
