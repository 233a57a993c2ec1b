#include <tcl.h>

#include "testing/benchmark.h"
#include "trelk/nuk/ytcl/text/ytcl_bus_names.h"

namespace {

constexpr char NAME[] = "top|core|data[15]";

void match_for_bus(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ytcl_tcl_stringmatch_for_bus(NAME, "top|*|data[*]", true));
    }
    brenvox_testing::benchmark_check(state,
                                     ytcl_tcl_stringmatch_for_bus(NAME, "top|*|data[*]", true) &&
                                         !ytcl_tcl_stringmatch_for_bus("top|core|addr[15]", "top|*|data[*]", true),
                                     "the names matched");
}

void match_with_tcl(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tcl_StringCaseMatch(NAME, R"(top|*|data\[*\])", 0));
    }
    brenvox_testing::benchmark_check(state, Tcl_StringCaseMatch(NAME, R"(top|*|data\[*\])", 0) == 1,
                                     "the names matched");
}

const brenvox_testing::RATIO_CASE cached_match("cached bus-name match", 2.0, match_for_bus, match_with_tcl);

}  // namespace
