#include <mutex>
#include <string>
#include <unordered_map>

#include "testing/benchmark.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

namespace {

constexpr int VARIABLE_COUNT = 100;

std::string variable(int number) {
    return "some_library_switch_" + std::to_string(number);
}

void through_the_store(benchmark::State& state) {
    for (int number = 0; number < VARIABLE_COUNT; ++number) {
        cfg_set_on(variable(number));
    }
    const std::string name = variable(VARIABLE_COUNT / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cfg_is_on(name));
    }
    brenvox_testing::benchmark_check(state, cfg_is_on(name) && !cfg_is_on("some_library_switch_never_set"),
                                     "the switch read");
}

void through_a_locked_map(benchmark::State& state) {
    std::recursive_mutex mutex;
    std::unordered_map<std::string, bool> switches;
    for (int number = 0; number < VARIABLE_COUNT; ++number) {
        switches[variable(number)] = true;
    }
    const std::string name = variable(VARIABLE_COUNT / 2);
    for (auto _ : state) {
        const std::lock_guard lock(mutex);
        benchmark::DoNotOptimize(switches.find(name)->second);
    }
    brenvox_testing::benchmark_check(state, switches.find(name)->second, "the switch read");
}

const brenvox_testing::RATIO_CASE is_on("cfg_is_on of an existing name", 2.0, through_the_store, through_a_locked_map);

}  // namespace
