// The main() of every test program. Each test leaves the working directory as the program found it: what it made
// there goes when it ends, and the rights of the directory and of its parent come back. So the tests of a program
// that runs whole find what each would find alone, as ctest runs them, in the directory that the libraries saw when
// they loaded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "testing/tidy_directory.h"

namespace {

namespace fs = std::filesystem;

class TIDY_WORKING_DIRECTORY : public ::testing::EmptyTestEventListener {
public:
    explicit TIDY_WORKING_DIRECTORY(fs::path start)
        : m_start(std::move(start)),
          m_entries(brenvox_testing::directory_entries(m_start)),
          m_rights{fs::status(m_start).permissions(), fs::status(m_start.parent_path()).permissions()} {}

    void OnTestEnd(const ::testing::TestInfo&) override {
        std::error_code ignored;
        fs::permissions(m_start.parent_path(), m_rights[1], ignored);
        fs::permissions(m_start, m_rights[0], ignored);
        if (chdir(m_start.c_str()) != 0 && !came_back_to_new_directory()) {
            std::fprintf(stderr, "cannot return to %s: %s\n", m_start.c_str(), std::strerror(errno));
            return;
        }
        for (const fs::path& entry : brenvox_testing::directory_entries(m_start)) {
            if (!std::binary_search(m_entries.begin(), m_entries.end(), entry)) {
                brenvox_testing::remove_everything(entry);
            }
        }
    }

private:
    // A test that removes the working directory fails; the tests after it get an empty one of the same name.
    bool came_back_to_new_directory() {
        std::error_code error;
        if (fs::exists(m_start, error) || !fs::create_directory(m_start, error)) {
            return false;
        }
        fs::permissions(m_start, m_rights[0], error);
        ADD_FAILURE() << "the test removed the working directory " << m_start;
        m_entries.clear();
        return chdir(m_start.c_str()) == 0;
    }

    fs::path m_start;
    std::vector<fs::path> m_entries;
    std::array<fs::perms, 2> m_rights;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    std::error_code error;
    fs::path start = fs::current_path(error);
    if (!error) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new TIDY_WORKING_DIRECTORY(start));
    }
    return RUN_ALL_TESTS();
}
