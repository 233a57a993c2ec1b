#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/fio/fio_file_system.h"

namespace fio_testing {

using namespace brenvox_testing;
using FS = FIO_FILE_SYSTEM;
using NAMES = std::vector<std::string>;

inline std::string shell(const std::string& script) {
    return output_of({"sh", "-ec", script});
}

inline NAMES lines_of(const std::string& text) {
    NAMES lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Everything below the directory, relative to it and sorted, as `find` sees it.
inline NAMES tree_of(const std::string& directory) {
    NAMES names = lines_of(output_of({"find", directory, "-mindepth", "1", "-printf", "%P\n"}));
    std::ranges::sort(names);
    return names;
}

inline struct stat status_of(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

inline mode_t mode_of(const std::string& path) {
    return status_of(path).st_mode & ALLPERMS;
}

}  // namespace fio_testing
