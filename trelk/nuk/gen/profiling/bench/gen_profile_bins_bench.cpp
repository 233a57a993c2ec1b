#include <chrono>
#include <string>

#include "testing/benchmark.h"
#include "trelk/h/gen_profile_bins_sys.h"
#include "trelk/nuk/gen/time/gen_time.h"

namespace {

using brenvox_testing::BENCHMARK_BODY;
using brenvox_testing::RATIO_CASE;

constexpr unsigned DEFERRED = 1;

void read_clocks_twice(benchmark::State& state) {
    bool forward = true;
    for (auto _ : state) {
        const auto first_cpu = gen_get_usec_cpu();
        const auto first_ticks = gen_get_hires_ticks();
        const auto second_cpu = gen_get_usec_cpu();
        const auto second_ticks = gen_get_hires_ticks();
        forward = first_cpu <= second_cpu && first_ticks <= second_ticks && forward;
    }
    brenvox_testing::benchmark_check(state, forward, "the clocks never go back");
}

// Opens and closes the youngest of so many siblings. Afterwards the same bin must hold the intervals of the loop: its
// total time, less what it had before and less the interval of the check's own open, is above nothing and within the
// time that the loop took.
BENCHMARK_BODY open_and_close(unsigned flags, int siblings) {
    return [=](benchmark::State& state) {
        GEN_PROFILE_BINS::initialize("bench", false, false);
        std::string name;
        const GEN_PROFILE_BIN* youngest = nullptr;
        for (int sibling = 0; sibling < siblings; ++sibling) {
            name = "DESIGN::process_item_" + std::to_string(sibling);
            const GEN_PROFILER profiler("BENCH", name.c_str(), GEN_PB_FLAG_IMMEDIATE);
            youngest = profiler.bin();
        }
        const double before = youngest->get_metric(GEN_PB_METRIC_WC, true);
        const bool immediate = (flags & GEN_PB_FLAG_IMMEDIATE) != 0;
        bool same_bin = true;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            const GEN_PROFILER profiler("BENCH", name.c_str(), flags);
            same_bin = (!immediate || profiler.bin() == youngest) && same_bin;
        }
        const double loop_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const GEN_PROFILE_BIN* again = nullptr;
        {
            const GEN_PROFILER profiler("BENCH", name.c_str(), GEN_PB_FLAG_IMMEDIATE);
            again = profiler.bin();
        }
        std::string path;
        again->get_name(path);
        const double gained =
            again->get_metric(GEN_PB_METRIC_WC, true) - before - again->get_metric(GEN_PB_METRIC_WC, false);
        const std::string expected_end = "/DESIGN->process_item_" + std::to_string(siblings - 1);
        brenvox_testing::benchmark_check(
            state,
            same_bin && again == youngest && path.ends_with(expected_end) && gained > 0 && gained <= loop_seconds,
            "the loop's intervals in the same bin");
        GEN_PROFILE_BINS::finalize("bench", true);
    };
}

const RATIO_CASE CASES[] = {
    {"immediate bin", 1.5, open_and_close(GEN_PB_FLAG_IMMEDIATE, 1), read_clocks_twice},
    {"immediate bin among 10000", 1.5, open_and_close(GEN_PB_FLAG_IMMEDIATE, 10000), read_clocks_twice},
    {"deferred bin", 1.5, open_and_close(DEFERRED, 1), read_clocks_twice},
    {"deferred bin among 10000", 1.5, open_and_close(DEFERRED, 10000), read_clocks_twice},
};

}  // namespace
