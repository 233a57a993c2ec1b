#include <fnmatch.h>

#include <chrono>
#include <stdexcept>

#include "testing/benchmark.h"
#include "tov/dcl/text/dcl_string_match.h"

namespace {

// What the five patterns below match, counted by plain string tests, one for each pattern in their order.
int expected_matches(const std::vector<std::string>& names) {
    int count = 0;
    for (const std::string& name : names) {
        const std::string core = name.substr(4, name.find("|alu") - 4);
        const std::string reg = name.substr(name.rfind('|') + 1);
        count += core.starts_with("core_1") ? 1 : 0;
        count += name.find("clk") != std::string::npos ? 1 : 0;
        count += reg.size() == 6 ? 1 : 0;
        count += core.ends_with("_7") && reg.starts_with("reg") && reg.ends_with('9') ? 1 : 0;
        count += name == "top|core_5|alu|reg_5" ? 1 : 0;
    }
    return count;
}

template <class MATCH>
void match_names(benchmark::State& state, MATCH match) {
    const std::string patterns[] = {"top|core_1*", "*clk*", "*|reg_??", "top|*_7|*|reg*9", "top|core_5|alu|reg_5"};
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        names.push_back("top|core_" + std::to_string(i % 16) + "|alu|reg_" + std::to_string(i));
    }
    int matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const std::string& pattern : patterns) {
            for (const std::string& name : names) {
                matches += match(name, pattern) ? 1 : 0;
            }
        }
    }
    brenvox_testing::benchmark_check(state, matches == expected_matches(names), "the names matched");
}

bool our_match(const std::string& name, const std::string& pattern) {
    return dcl_string_match(name, pattern, false, false);
}

bool c_library_match(const std::string& name, const std::string& pattern) {
    return fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

double milliseconds_for_many_stars() {
    const std::string text(10000, 'a');
    std::string pattern;
    for (int i = 0; i < 30; ++i) {
        pattern += "*a";
    }
    const auto start = std::chrono::steady_clock::now();
    const bool matched = our_match(text, pattern + 'b');
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // No 'b' in the text; without the 'b' every star finds its 'a'.
    if (matched || !our_match(text, pattern)) {
        throw std::runtime_error("wrong result: the stars matched");
    }
    return milliseconds;
}

const brenvox_testing::RATIO_CASE wildcards(
    "wildcard match", 1.5, [](benchmark::State& state) { match_names(state, our_match); },
    [](benchmark::State& state) { match_names(state, c_library_match); });
const brenvox_testing::LIMIT_CASE many_stars("30 stars against 10000 characters", 10, "ms",
                                             milliseconds_for_many_stars);

}  // namespace
