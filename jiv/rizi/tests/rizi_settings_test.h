// The fixture of the settings tests. The settings file lives in the home directory, which every test of the program
// shares, so each test finds the home directory as the program found it and leaves it so: what a test made there goes
// when it ends, and HOME and the regression-test mode come back to what they were.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "testing/files.h"
#include "trelk/nuk/tst/tst_main.h"

class RIZI_SETTINGS_TEST : public testing::Test {
protected:
    RIZI_SETTINGS_TEST() : m_home(std::getenv("HOME")), m_entries(brenvox_testing::list_directory(m_home)) {}

    ~RIZI_SETTINGS_TEST() override {
        namespace fs = std::filesystem;
        setenv("HOME", m_home.c_str(), 1);
        tst_set_regtest_mode(m_regtest_mode);
        for (const std::string& entry : brenvox_testing::list_directory(m_home)) {
            if (!std::binary_search(m_entries.begin(), m_entries.end(), entry)) {
                std::error_code ignored;
                fs::remove_all(fs::path(m_home) / entry, ignored);
            }
        }
    }

private:
    const std::string m_home;
    const std::vector<std::string> m_entries;  // sorted
    const bool m_regtest_mode = tst_is_regtest_mode();
};
