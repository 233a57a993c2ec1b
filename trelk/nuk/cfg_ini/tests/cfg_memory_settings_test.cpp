#include <gtest/gtest.h>

#include <cstdlib>

#include "testing/saved_environment.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/mem/mem_settings.h"

namespace {

// The variables, and the store read from them, go when the test ends.
class CfgMemorySettings : public testing::Test {
protected:
    void TearDown() override { cfg_close_ini_file(); }

private:
    brenvox_testing::SAVED_ENVIRONMENT m_environment;
};

// The names are no environment variables, so only the INI variables can answer: were the memory manager's slots
// empty, it would ask the environment and get the defaults.
TEST_F(CfgMemorySettings, TheMemoryManagerAsksTheIniVariables) {
    ASSERT_EQ(std::getenv("mem_probe_switch"), nullptr);
    ASSERT_EQ(std::getenv("mem_probe_number"), nullptr);
    ASSERT_EQ(std::getenv("mem_probe_text"), nullptr);
    setenv("BRENVOX_INI_VARS", "mem_probe_switch=on;mem_probe_number=17;mem_probe_text=seventeen", 1);
    cfg_read_ini_file();

    EXPECT_TRUE(mem_cfg_is_on("mem_probe_switch", false));
    EXPECT_EQ(mem_cfg_get_int_value("mem_probe_number", -1), 17);
    EXPECT_EQ(mem_cfg_get_value("mem_probe_text"), "seventeen");
    EXPECT_FALSE(mem_cfg_is_on("mem_probe_missing", false));
    EXPECT_EQ(mem_cfg_get_int_value("mem_probe_missing", -1), -1);
    EXPECT_EQ(mem_cfg_get_value("mem_probe_missing"), "");
}

}  // namespace
