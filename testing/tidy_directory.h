#pragma once

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

// What the test programs use to remove what a test left in a directory.
namespace brenvox_testing {

// The entries of a directory, sorted; an unreadable directory has none.
inline std::vector<std::filesystem::path> directory_entries(const std::filesystem::path& directory) {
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

// Removes the entry and what lies below it. A test may have taken the rights to the directories that it made away;
// they come back so that all can go. Links are removed, never followed.
inline void remove_everything(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (fs::is_directory(fs::symlink_status(path, ignored))) {
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (const fs::path& entry : directory_entries(path)) {
            remove_everything(entry);
        }
    }
    fs::remove(path, ignored);
}

}  // namespace brenvox_testing
