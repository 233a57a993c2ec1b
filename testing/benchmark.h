#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The cases of scripts/bench. A benchmark file registers them from a static object; main() is provided.
//
//     const RATIO_CASE open_and_close("open and close", 1.5, through_osi, through_the_kernel);
//
// Every case is measured in five rounds. A row gives the median of the rounds and, beside it, the lowest and the
// highest, so that a reader sees how far one run can be trusted. A round that fails (a body that calls
// benchmark_check with a false condition, or SkipWithError) fails its case, whatever the times of the other rounds.
// Not thread-safe: the cases are registered by static objects and run one after the other from main().
namespace brenvox_testing {

using BENCHMARK_BODY = std::function<void(benchmark::State&)>;

// What each side's round starts from. When the sides write files, every round starts with the page cache written
// back (outside the timing): otherwise the dirty pages that one side leaves are written during the next side's
// fsync, and the side that syncs pays for the one that does not.
enum class ROUND_START { AS_IT_IS, CACHE_WRITTEN_BACK };

// Our time for an iteration, divided by the baseline's, must not exceed the target: "five times faster" is 0.2.
// Times are wall-clock. In each round ours and the baselines run one after the other, in turns: ours first in one
// round, last in the next. A round's ratio is ours over the fastest baseline of that round; the case's is the median
// of the rounds' ratios.
struct RATIO_CASE {
    RATIO_CASE(std::string name, double target, BENCHMARK_BODY ours, BENCHMARK_BODY baseline,
               ROUND_START start = ROUND_START::AS_IT_IS);
    RATIO_CASE(std::string name, double target, BENCHMARK_BODY ours, std::vector<BENCHMARK_BODY> baselines,
               ROUND_START start = ROUND_START::AS_IT_IS);
};

// Ours against ours: how the time grows with ten times the work, or what a setting costs. It is measured as a
// ratio case, and its row says that the baseline is our own code ("<name> / ours at one tenth").
struct OWN_RATIO_CASE {
    OWN_RATIO_CASE(std::string name, std::string reference, double target, BENCHMARK_BODY ours,
                   BENCHMARK_BODY ours_for_reference, ROUND_START start = ROUND_START::AS_IT_IS);
};

// A figure without a baseline (memory, a share of a core, a file's size) must not exceed the limit. It is measured
// once in each of the five rounds; the median counts. A measurement that fails throws (any std::exception), which
// fails the case.
struct LIMIT_CASE {
    LIMIT_CASE(std::string name, double limit, std::string unit, std::function<double()> measure);
};

// Fails the current round when the condition does not hold: a side whose result is wrong must not pass on its time.
// Call it outside the timed loop where the check costs more than the work. Returns the condition.
bool benchmark_check(benchmark::State& state, bool condition, std::string_view what);

// True when both files can be read and hold the same bytes; reads them a piece at a time, so that files larger than
// memory compare too.
bool files_have_same_content(const std::string& one, const std::string& other);

}  // namespace brenvox_testing
