#include <fnmatch.h>

#include <chrono>

#include "testing/benchmark.h"
#include "tov/dcl/text/dcl_string_match.h"

namespace {

template <class MATCH>
void match_names(benchmark::State& state, MATCH match) {
    const std::string patterns[] = {"top|core_1*", "*clk*", "*|reg_??", "top|*_7|*|reg*9", "top|core_5|alu|reg_5"};
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        names.push_back("top|core_" + std::to_string(i % 16) + "|alu|reg_" + std::to_string(i));
    }
    for (auto _ : state) {
        for (const std::string& pattern : patterns) {
            for (const std::string& name : names) {
                benchmark::DoNotOptimize(match(name, pattern));
            }
        }
    }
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
    benchmark::DoNotOptimize(our_match(text, pattern + 'b'));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

const brenvox_testing::RATIO_CASE wildcards(
    "wildcard match", 1.5, [](benchmark::State& state) { match_names(state, our_match); },
    [](benchmark::State& state) { match_names(state, c_library_match); });
const brenvox_testing::LIMIT_CASE many_stars("30 stars against 10000 characters", 10, "ms",
                                             milliseconds_for_many_stars);

}  // namespace
