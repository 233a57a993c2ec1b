#include <atomic>
#include <cstdio>
#include <utility>

#include "testing/benchmark.h"
#include "trelk/nuk/msg/debug/msg_debug.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"

namespace {

constexpr MSG_DEBUG_CHANNEL bench_debug("BENCH");
constexpr char LINE[] = "Queued %s as transfer %d";
constexpr char FILE_NAME[] = "component.tar";

void call_while_off(benchmark::State& state) {
    const bool was_initialized = std::exchange(msg_initialized, true);
    bool all_dropped = true;
    for (auto _ : state) {
        const bool dropped = bench_debug(LINE, FILE_NAME, 12);
        benchmark::DoNotOptimize(dropped);
        all_dropped = all_dropped && dropped;
    }
    msg_initialized = was_initialized;
    brenvox_testing::benchmark_check(state, all_dropped, "every call returns true with debugging off");
}

// What a careful caller writes by hand: the same line behind a switch that is off.
std::atomic<bool> g_debugging = false;

void print_line_if_on(benchmark::State& state) {
    bool any_printed = false;
    for (auto _ : state) {
        bool printed = false;
        if (g_debugging.load(std::memory_order_relaxed)) {
            char buffer[256];
            printed = std::snprintf(buffer, sizeof buffer, LINE, FILE_NAME, 12) > 0;
        }
        benchmark::DoNotOptimize(printed);
        any_printed = any_printed || printed;
    }
    brenvox_testing::benchmark_check(state, !any_printed, "nothing is printed with the switch off");
}

const brenvox_testing::RATIO_CASE debug_off("debug call with debugging off", 3, call_while_off, print_line_if_on);

}  // namespace
