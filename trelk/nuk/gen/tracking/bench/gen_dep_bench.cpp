#include "trelk/nuk/gen/tracking/gen_dep.h"

#include "testing/benchmark.h"

namespace {

// As many rounds of one dependency on an address, and then one round of that many. Each dependency must be called
// once, by the invalidation that follows it, and none may be left behind.
brenvox_testing::BENCHMARK_BODY dependencies_on_one_address(int count) {
    return [count](benchmark::State& state) {
        const int memory = 0;
        long called = 0;
        const auto call_and_remove = [&called](GEN_DEP::UID uid) {
            ++called;
            GEN_DEP::remove_dependency(uid);
        };
        for (auto _ : state) {
            for (int round = 0; round < count; ++round) {
                GEN_DEP::create_dependency(&memory, call_and_remove);
                GEN_DEP::memory_is_being_invalidated(&memory);
            }
            for (int dependent = 0; dependent < count; ++dependent) {
                GEN_DEP::create_dependency(&memory, call_and_remove);
            }
            GEN_DEP::memory_is_being_invalidated(&memory);
        }
        brenvox_testing::benchmark_check(
            state, called == 2L * count * state.iterations() && GEN_DEP::memory_is_now_safe_to_invalidate(&memory),
            "each dependency called once and removed");
    };
}

const brenvox_testing::OWN_RATIO_CASE registry_growth("dependency registry, ten times the dependencies", "at one tenth",
                                                      15, dependencies_on_one_address(10'000),
                                                      dependencies_on_one_address(1000));

}  // namespace
