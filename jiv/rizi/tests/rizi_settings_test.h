// The fixture of the settings tests: the settings file lives in the home directory, which every test of the program
// shares, so each test leaves the home directory as it found it, and the regression-test mode too.
#pragma once

#include <gtest/gtest.h>

#include "testing/home_directory.h"
#include "trelk/nuk/tst/tst_main.h"

class RIZI_SETTINGS_TEST : public testing::Test {
protected:
    ~RIZI_SETTINGS_TEST() override { tst_set_regtest_mode(m_regtest_mode); }

private:
    const brenvox_testing::TIDY_HOME_DIRECTORY m_home;
    const bool m_regtest_mode = tst_is_regtest_mode();
};
