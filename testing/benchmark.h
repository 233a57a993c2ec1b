#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

// The cases of scripts/bench. A benchmark file registers them from a static object; main() is provided.
//
//     const RATIO_CASE open_and_close("open and close", 1.5, through_osi, through_the_kernel);
namespace brenvox_testing {

using BENCHMARK_BODY = std::function<void(benchmark::State&)>;

// Our time for an iteration, divided by the baseline's, must not exceed the target: "five times faster" is 0.2.
// Times are wall-clock, the best of three runs. With several baselines the fastest counts.
struct RATIO_CASE {
    RATIO_CASE(std::string name, double target, BENCHMARK_BODY ours, BENCHMARK_BODY baseline);
    RATIO_CASE(std::string name, double target, BENCHMARK_BODY ours, std::vector<BENCHMARK_BODY> baselines);
};

// A figure without a baseline (memory, a share of a core, a file's size), measured once, must not exceed the limit.
struct LIMIT_CASE {
    LIMIT_CASE(std::string name, double limit, std::string unit, std::function<double()> measure);
};

}  // namespace brenvox_testing
