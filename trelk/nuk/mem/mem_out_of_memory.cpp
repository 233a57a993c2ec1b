#include "trelk/nuk/mem/mem_out_of_memory.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>
#include <utility>

#include "trelk/nuk/main_globals/main_emergency.h"
#include "trelk/nuk/mem/internal/mem_allocator.h"
#include "trelk/nuk/mem/internal/mem_lifecycle.h"
#include "trelk/nuk/mem/internal/mem_manager_lock.h"
#include "trelk/nuk/mem/internal/mem_thread_state.h"
#include "trelk/nuk/mem/mem_info.h"
#include "trelk/nuk/thr/thr_diagnostics.h"

namespace {

constexpr std::size_t RESERVE_SIZE = 4096;
constexpr int OUT_OF_MEMORY_EXIT_CODE = 1;
constexpr std::uint64_t MEGABYTE = 1'000'000;

std::atomic<std::thread::id> g_failed_thread;  // the first to run out of memory
std::atomic<MEM_OUT_OF_MEMORY_HANDLER> g_handler;
void* g_process_reserve = nullptr;  // under the manager lock

constinit thread_local int refusals_throw_depth = 0;  // of MEM_REFUSALS_THROW_SCOPE

// The handler of refused allocations: a new_handler may throw std::bad_alloc, which operator new passes on and tcmalloc
// turns into a null from malloc.
void refuse_allocation() {
    if (refusals_throw_depth > 0) {
        throw std::bad_alloc();
    }
    mem_out_of_memory();
}

// The suite's scalable allocator has no edition for this platform, so there is no mode to switch.
void skarn_set_new_mode(int /*mode*/) {}

void route_failures_here() {
    if (mem_allocator.set_new_mode != nullptr) {
        mem_allocator.set_new_mode(1);
    }
    skarn_set_new_mode(1);
    thr_set_new_handler(refuse_allocation);

    // Go through what the report needs once, while there is memory for any first-use set-up.
    std::fprintf(stderr, "%s", "");
    std::fflush(stderr);
    mem_info_get_process_peak_virtual_used_from_os();
}

void print_report() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::fprintf(stderr, "\nOut of memory (%d megabytes used)\n",
                 static_cast<int>(mem_info_get_process_peak_virtual_used_from_os() / MEGABYTE));
    std::fflush(stderr);
}

// Memory can run out while the manager lock is held, and the thread that ends the process needs that lock.
[[noreturn]] void wait_for_end_of_process() {
    mem_manager_lock().release_all_entries();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
}

}  // namespace

void mem_allocate_reserves() {
    const std::lock_guard lock(mem_manager_lock());
    if (g_failed_thread.load() != std::thread::id()) {
        return;
    }
    const MEM_UNTRACKED_SCOPE untracked;  // or the leak reports would list the reserves
    for (void** reserve : {&mem_this_thread.reserve, &g_process_reserve}) {
        if (*reserve == nullptr && (*reserve = std::calloc(1, RESERVE_SIZE)) == nullptr) {
            mem_out_of_memory();
        }
    }
}

void mem_free_reserves() {
    const std::lock_guard lock(mem_manager_lock());
    const MEM_UNTRACKED_SCOPE untracked;
    std::free(std::exchange(mem_this_thread.reserve, nullptr));
    std::free(std::exchange(g_process_reserve, nullptr));
}

void mem_set_out_of_memory_handler(MEM_OUT_OF_MEMORY_HANDLER handler) {
    g_handler = handler;
    route_failures_here();
}

MEM_REFUSALS_THROW_SCOPE::MEM_REFUSALS_THROW_SCOPE() {
    ++refusals_throw_depth;
}

MEM_REFUSALS_THROW_SCOPE::~MEM_REFUSALS_THROW_SCOPE() {
    --refusals_throw_depth;
}

void mem_reinstall_out_of_memory_handler() {
    route_failures_here();
}

void mem_out_of_memory() {
    if (mem_this_thread.is_untracked()) {
        mem_tbb_tracker_abandon();
    }
    std::thread::id first;
    if (!g_failed_thread.compare_exchange_strong(first, std::this_thread::get_id())) {
        if (first == std::this_thread::get_id()) {
            main_exit_at_once(OUT_OF_MEMORY_EXIT_CODE);
        }
        wait_for_end_of_process();
    }
    {
        const std::lock_guard lock(mem_manager_lock());
        mem_free_reserves();
        const MEM_OUT_OF_MEMORY_HANDLER handler = g_handler;
        handler != nullptr ? handler() : print_report();
    }
    std::exit(OUT_OF_MEMORY_EXIT_CODE);
}
