#define UNW_LOCAL_ONLY
#include <dlfcn.h>
#include <gnu/lib-names.h>
#include <libunwind.h>

#include "testing/benchmark.h"
#include "trelk/nuk/err/err_unwinder.h"

namespace {

using namespace brenvox_testing;

constexpr int FRAMES = 16;

using CAPTURE = int (*)(void** counters, int capacity);

__attribute__((noinline)) void capture_below(int depth, CAPTURE capture, benchmark::State& state) {
    if (depth > 0) {
        capture_below(depth - 1, capture, state);
    } else {
        void* counters[FRAMES];
        for (auto _ : state) {
            benchmark::DoNotOptimize(capture(counters, FRAMES));
        }
        // Deeper than the buffer: it must come back full.
        benchmark_check(state, capture(counters, FRAMES) == FRAMES, "a full trace");
    }
    benchmark::ClobberMemory();  // keeps the frame
}

BENCHMARK_BODY repeating(CAPTURE capture) {
    return [capture](benchmark::State& state) { capture_below(FRAMES, capture, state); };
}

int our_capture(void** counters, int capacity) {
    return ERR_UNWINDER::get_default_unwinder()->get_stack_trace(const_cast<const void**>(counters), capacity, 0,
                                                                 nullptr);
}

// libunwind has a backtrace of its own, so the C library's is asked for by name.
const auto c_library_capture = reinterpret_cast<CAPTURE>(dlsym(dlopen(LIBC_SO, RTLD_NOW), "backtrace"));

const RATIO_CASE against_libunwind("16 frames, to unw_backtrace", 2.0, repeating(our_capture),
                                   repeating(unw_backtrace));
const RATIO_CASE against_c_library("16 frames, to backtrace", 0.2, repeating(our_capture),
                                   repeating(c_library_capture));

}  // namespace
