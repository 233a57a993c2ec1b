// A fixture for tests that make files in their working directory: each test leaves the directory as it found it,
// its entries and the rights of it and of its parent, so that the tests of a program also hold when they run one
// after the other in one process, as they do when the program runs whole.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "testing/files.h"

namespace brenvox_testing {

class TIDY_DIRECTORY_TEST : public ::testing::Test {
protected:
    void SetUp() override {
        m_entries = list_directory(".");
        m_rights = {std::filesystem::status(".").permissions(), std::filesystem::status("..").permissions()};
    }

    void TearDown() override {
        std::error_code ignored;
        for (const std::string& entry : list_directory(".")) {
            if (std::find(m_entries.begin(), m_entries.end(), entry) == m_entries.end()) {
                std::filesystem::remove_all(entry, ignored);
            }
        }
        std::filesystem::permissions(".", m_rights[0], ignored);
        std::filesystem::permissions("..", m_rights[1], ignored);
    }

private:
    std::vector<std::string> m_entries;
    std::array<std::filesystem::perms, 2> m_rights{};
};

}  // namespace brenvox_testing
