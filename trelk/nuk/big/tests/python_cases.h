#pragma once

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/files.h"

// The words of each line that cases.py prints.
inline std::vector<std::vector<std::string>> python_cases(const std::string& kind) {
    using namespace brenvox_testing;
    std::istringstream lines(output_of({"python3", source_file("trelk/nuk/big/tests/cases.py"), kind}));
    std::vector<std::vector<std::string>> cases;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        cases.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    }
    return cases;
}
