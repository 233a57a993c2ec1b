#include "trelk/nuk/gen/tracking/gen_dep.h"

#include "testing/benchmark.h"

namespace {

// As many rounds of one dependency on an address, and then one round of that many.
brenvox_testing::BENCHMARK_BODY dependencies_on_one_address(int count) {
    return [count](benchmark::State& state) {
        const int memory = 0;
        for (auto _ : state) {
            for (int round = 0; round < count; ++round) {
                GEN_DEP::create_dependency(&memory, GEN_DEP::remove_dependency);
                GEN_DEP::memory_is_being_invalidated(&memory);
            }
            for (int dependent = 0; dependent < count; ++dependent) {
                GEN_DEP::create_dependency(&memory, GEN_DEP::remove_dependency);
            }
            GEN_DEP::memory_is_being_invalidated(&memory);
        }
    };
}

const brenvox_testing::OWN_RATIO_CASE registry_growth("dependency registry, ten times the dependencies", "at one tenth",
                                                      15, dependencies_on_one_address(10'000),
                                                      dependencies_on_one_address(1000));

}  // namespace
