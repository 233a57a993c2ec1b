#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace brenvox_testing {

// The home directory is the whole program's, and the settings that the libraries keep there would pass from one test
// to the next. While this lives, a test may change HOME and what lies in the directory; when it goes, what was made
// there meanwhile goes too, and HOME names the directory that it named before. A file that was there before and was
// changed stays as it is.
class TIDY_HOME_DIRECTORY {
public:
    TIDY_HOME_DIRECTORY() : m_home(std::getenv("HOME")), m_entries(entries_of(m_home)) {}

    ~TIDY_HOME_DIRECTORY() {
        setenv("HOME", m_home.c_str(), 1);
        for (const std::filesystem::path& entry : entries_of(m_home)) {
            if (!std::binary_search(m_entries.begin(), m_entries.end(), entry)) {
                remove_everything(entry);
            }
        }
    }

    TIDY_HOME_DIRECTORY(const TIDY_HOME_DIRECTORY&) = delete;
    TIDY_HOME_DIRECTORY& operator=(const TIDY_HOME_DIRECTORY&) = delete;

private:
    // Sorted; an unreadable directory has none.
    static std::vector<std::filesystem::path> entries_of(const std::filesystem::path& directory) {
        namespace fs = std::filesystem;
        std::vector<fs::path> entries;
        std::error_code ignored;
        for (auto entry = fs::directory_iterator(directory, ignored); entry != fs::directory_iterator();
             entry.increment(ignored)) {
            entries.push_back(entry->path());
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    // A test may have taken the rights to the directories that it made away; they come back so that all can go.
    // Links are removed, never followed.
    static void remove_everything(const std::filesystem::path& path) {
        namespace fs = std::filesystem;
        std::error_code ignored;
        if (fs::is_directory(fs::symlink_status(path, ignored))) {
            fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
            for (const fs::path& entry : entries_of(path)) {
                remove_everything(entry);
            }
        }
        fs::remove(path, ignored);
    }

    const std::string m_home;
    const std::vector<std::filesystem::path> m_entries;
};

}  // namespace brenvox_testing
