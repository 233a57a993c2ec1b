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
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench_debug(LINE, FILE_NAME, 12));
    }
    msg_initialized = was_initialized;
}

void print_line(benchmark::State& state) {
    for (auto _ : state) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, LINE, FILE_NAME, 12);
        benchmark::DoNotOptimize(buffer);
    }
}

const brenvox_testing::RATIO_CASE debug_off("debug call with debugging off", 0.2, call_while_off, print_line);

}  // namespace
