#include <gperftools/malloc_extension_c.h>
#include <gperftools/malloc_hook_c.h>
#include <gperftools/tcmalloc.h>

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory_resource>
#include <vector>

#include "testing/benchmark.h"
#include "trelk/nuk/mem/mem_chunk_alloc.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"

namespace {

using benchmark::DoNotOptimize;
using brenvox_testing::benchmark_check;
using brenvox_testing::RATIO_CASE;

constexpr int PIECES = 1000;
constexpr int PIECE_SIZE = 32;

void allocate_and_free(benchmark::State& state) {
    for (auto _ : state) {
        void* block = std::malloc(PIECE_SIZE);
        DoNotOptimize(block);
        std::free(block);
    }
}

template <MEM_TRACKING_GRANULARITY BITS>
void tracked(benchmark::State& state) {
    mem_enable_tracking(BITS);
    std::free(tc_malloc(PIECE_SIZE));  // the first look-up of a symbol reads the debug information
    allocate_and_free(state);
    mem_disable_tracking(BITS);
}

void after_tracking(benchmark::State& state) {
    mem_enable_tracking(MEM_TRACKING_ALLOC_DEALLOC);
    mem_disable_tracking(MEM_TRACKING_ALLOC_DEALLOC);
    allocate_and_free(state);
}

void ask_allocator(const void* block) {
    DoNotOptimize(MallocExtension_GetOwnership(block));
    DoNotOptimize(tc_malloc_size(const_cast<void*>(block)));
}

template <int FRAMES>
void under_bare_hooks(benchmark::State& state) {
    const MallocHook_NewHook on_new = [](const void* block, std::size_t) {
        ask_allocator(block);
        if constexpr (FRAMES > 0) {
            void* frames[FRAMES];
            DoNotOptimize(unw_backtrace(frames, FRAMES));
        }
    };
    MallocHook_AddNewHook(on_new);
    MallocHook_AddDeleteHook(ask_allocator);
    allocate_and_free(state);
    MallocHook_RemoveNewHook(on_new);
    MallocHook_RemoveDeleteHook(ask_allocator);
}

void through_stl_raw_sprintf(benchmark::State& state) {
    std::string text;
    for (auto _ : state) {
        MEM_DETAIL::stl_raw_sprintf(&text, "%s: line %d of %d", "design.txt", 47, 1100);
        DoNotOptimize(text);
    }
}

void through_snprintf(benchmark::State& state) {
    std::string text;
    for (auto _ : state) {
        char buffer[256];
        text.assign(buffer, std::snprintf(buffer, sizeof buffer, "%s: line %d of %d", "design.txt", 47, 1100));
        DoNotOptimize(text);
    }
}

// The pieces that one more pass hands out must be aligned, zero-filled and apart from each other.
template <typename ALLOCATE>
void check_pieces(benchmark::State& state, ALLOCATE allocate) {
    std::vector<char*> pieces;
    for (int i = 0; i < PIECES; ++i) {
        pieces.push_back(static_cast<char*>(allocate()));
        benchmark_check(state, reinterpret_cast<uintptr_t>(pieces.back()) % 8 == 0, "aligned pieces");
        benchmark_check(state, std::all_of(pieces.back(), pieces.back() + PIECE_SIZE, [](char c) { return c == 0; }),
                        "zero-filled pieces");
    }
    std::ranges::sort(pieces);
    benchmark_check(
        state, std::ranges::adjacent_find(pieces, [](char* a, char* b) { return b - a < PIECE_SIZE; }) == pieces.end(),
        "pieces apart");
}

void from_chunks(benchmark::State& state) {
    MEM_UTILS_CHUNK_ALLOC allocator;
    for (auto _ : state) {
        for (int i = 0; i < PIECES; ++i) {
            DoNotOptimize(allocator.chunk_malloc(PIECE_SIZE, 8));
        }
        allocator.chunk_free_memory();
    }
    check_pieces(state, [&] { return allocator.chunk_malloc(PIECE_SIZE, 8); });
    allocator.chunk_free_memory();
}

// The standard library's arena, with the zero fill that chunk_malloc promises.
void from_monotonic_buffer(benchmark::State& state) {
    std::pmr::monotonic_buffer_resource arena;
    const auto allocate = [&] { return std::memset(arena.allocate(PIECE_SIZE, 8), 0, PIECE_SIZE); };
    for (auto _ : state) {
        for (int i = 0; i < PIECES; ++i) {
            DoNotOptimize(allocate());
        }
        arena.release();
    }
    check_pieces(state, allocate);
}

void from_calloc(benchmark::State& state) {
    void* pieces[PIECES];
    for (auto _ : state) {
        for (void*& piece : pieces) {
            piece = tc_calloc(1, PIECE_SIZE);
        }
        for (void* piece : pieces) {
            tc_free(piece);
        }
    }
}

const RATIO_CASE tracking_off("tracking off", 1.1, after_tracking, allocate_and_free);
const RATIO_CASE totals("tracking of totals", 3, tracked<MEM_TRACKING_ALLOC_DEALLOC>, under_bare_hooks<0>);
const RATIO_CASE lines("tracking by line", 5, tracked<MEM_TRACKING_PER_FILELINE>, under_bare_hooks<11>);
const RATIO_CASE formatting("stl_raw_sprintf", 1.3, through_stl_raw_sprintf, through_snprintf);
const RATIO_CASE chunks("chunk_malloc of 32 bytes / std::pmr::monotonic_buffer_resource", 1.5, from_chunks,
                        from_monotonic_buffer);
const RATIO_CASE chunks_against_heap("chunk_malloc of 32 bytes / calloc", 0.5, from_chunks, from_calloc);

}  // namespace
