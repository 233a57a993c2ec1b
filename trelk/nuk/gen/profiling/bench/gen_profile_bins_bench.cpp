#include <string>

#include "testing/benchmark.h"
#include "trelk/h/gen_profile_bins_sys.h"
#include "trelk/nuk/gen/time/gen_time.h"

namespace {

using brenvox_testing::BENCHMARK_BODY;
using brenvox_testing::RATIO_CASE;

constexpr unsigned DEFERRED = 1;

void read_clocks_twice(benchmark::State& state) {
    for (auto _ : state) {
        for (int set = 0; set < 2; ++set) {
            benchmark::DoNotOptimize(gen_get_usec_cpu());
            benchmark::DoNotOptimize(gen_get_hires_ticks());
        }
    }
}

// Opens and closes the youngest of so many siblings.
BENCHMARK_BODY open_and_close(unsigned flags, int siblings) {
    return [=](benchmark::State& state) {
        GEN_PROFILE_BINS::initialize("bench", false, false);
        std::string name;
        for (int sibling = 0; sibling < siblings; ++sibling) {
            name = "DESIGN::process_item_" + std::to_string(sibling);
            const GEN_PROFILER profiler("BENCH", name.c_str(), GEN_PB_FLAG_IMMEDIATE);
        }
        for (auto _ : state) {
            const GEN_PROFILER profiler("BENCH", name.c_str(), flags);
        }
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
