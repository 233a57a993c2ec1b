#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/tidy_directory.h"

namespace brenvox_testing {

// The home directory is the whole program's, and the settings that the libraries keep there would pass from one test
// to the next. While this lives, a test may change HOME and what lies in the directory; when it goes, what was made
// there meanwhile goes too, and HOME names the directory that it named before. A file that was there before and was
// changed stays as it is.
class TIDY_HOME_DIRECTORY {
public:
    TIDY_HOME_DIRECTORY() : m_home(std::getenv("HOME")), m_entries(directory_entries(m_home)) {}

    ~TIDY_HOME_DIRECTORY() {
        setenv("HOME", m_home.c_str(), 1);
        for (const std::filesystem::path& entry : directory_entries(m_home)) {
            if (!std::binary_search(m_entries.begin(), m_entries.end(), entry)) {
                remove_everything(entry);
            }
        }
    }

    TIDY_HOME_DIRECTORY(const TIDY_HOME_DIRECTORY&) = delete;
    TIDY_HOME_DIRECTORY& operator=(const TIDY_HOME_DIRECTORY&) = delete;

private:
    const std::string m_home;
    const std::vector<std::filesystem::path> m_entries;  // sorted
};

}  // namespace brenvox_testing
