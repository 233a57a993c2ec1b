// Runs the scenario that its argument names, under whatever tracking the environment asks for.

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <latch>
#include <map>
#include <sstream>
#include <thread>

#include "testing/address_space.h"
#include "tools/cpp/kiv_barebones/kiv_barebones_notifier.h"
#include "trelk/nuk/err/err_symbols.h"
#include "trelk/nuk/mem/mem_initializer.h"
#include "trelk/nuk/mem/mem_malloc_extension.h"
#include "trelk/nuk/mem/mem_manager.h"
#include "trelk/nuk/mem/mem_messages.h"
#include "trelk/nuk/mem/mem_out_of_memory.h"
#include "trelk/nuk/mem/tracking/mem_profile_bins.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"
#include "trelk/nuk/mem/tracking/mem_tracking_reports.h"
#include "trelk/nuk/thr/thr_thread.h"

namespace {

constexpr std::size_t MIB = 1 << 20;
constexpr std::size_t TOO_MUCH = 1024 * MIB;

const char g_ranges[32] = {};
void* volatile g_block;

// Not inlined and no tail call, so that all mappings have one call site in this program.
__attribute__((noinline)) void map(int range, std::size_t size) {
    KIV_BAREBONES_NOTIFIER::notify_mapping_added(g_ranges + range, size);
    g_block = nullptr;
}

void unmap(int range, std::size_t size) {
    KIV_BAREBONES_NOTIFIER::notify_mapping_removed(g_ranges + range, size);
}

std::string close_bin(const std::string& tag) {
    std::uint64_t at_open = 0;
    std::uint64_t now = 0;
    std::uint64_t peak = 0;
    mem_close_profile_bin(tag, &at_open, &now, &peak);
    return std::to_string(at_open) + ' ' + std::to_string(now) + ' ' + std::to_string(peak);
}

void print_mask() {
    std::cout << std::hex << mem_get_tracking_granularity_from_env();
}

void register_module() {
    const MEM_INITIALIZER registration("PROBE");
    for (const char* module : {"b", "a", "b"}) {
        mem_register_dll_for_pgo(module, "fit");
    }
}

void use_bins() {
    mem_set_tbb_exe_string("probe");
    map(0, 2048);
    mem_open_profile_bin("parse", "fit");
    map(1, MIB);
    mem_open_profile_bin("route", "");
    map(2, 2 * MIB);
    unmap(2, 2 * MIB);
    close_bin("");
    std::cout << close_bin("fit");
    unmap(1, MIB);
}

void close_wrong_tag() {
    mem_open_profile_bin("parse", "fit");
    close_bin("place");
}

void use_many_tags() {
    for (int i = 1; i <= 20; ++i) {
        const std::string tag = 't' + std::to_string(i);
        mem_open_profile_bin("bin", tag);
        map(i, i);
        close_bin(tag);
    }
    mem_user_snapshot_tracking_data();
    std::ostringstream detailed;
    mem_dump_tbb_profile_bin_tag_timeline_tracking(std::cout, detailed);
}

void flush_between_peaks() {
    map(0, 9000);
    unmap(0, 9000);
    mem_tbb_tracking_flush_peak();
    map(0, 2000);
    unmap(0, 2000);
}

// Debug lines made inside the hooks (the peak at the free) and outside them (at the flush), between lines of the
// program's own.
void print_between_steps() {
    std::printf("step 1\nstep 2\n");
    map(0, 9000);
    unmap(0, 9000);
    std::printf("step 3\n");
    mem_tbb_tracking_flush_peak();
    std::printf("step 4\n");
}

void print_between_steps_as_json() {
    mem_set_ipc_mode(MEM_IPC_MODE_JSON);
    print_between_steps();
}

void* call_library(const char* name, int times) {
    void* library = dlopen(name, RTLD_NOW);
    for (int i = 0; i < times; ++i) {
        reinterpret_cast<void (*)()>(dlsym(library, "leak"))();
    }
    return library;
}

void call_both_libraries() {
    call_library("libleaky_one.so", 1);
    call_library("libleaky_two.so", 3);
}

// Returns with the threads still trading blocks.
void storm() {
    static std::atomic<void*> slots[64];
    for (unsigned seed = 0; seed < 8; ++seed) {
        std::thread([seed]() mutable {
            for (;;) {
                std::free(slots[rand_r(&seed) % std::size(slots)].exchange(std::malloc(rand_r(&seed) % 20000)));
            }
        }).detach();
    }
    for (int round = 0; round < 10; ++round) {
        mem_reset_tracking_entries();
        mem_open_profile_bin("load", "storm");
        dlclose(call_library("libleaky_one.so", 1));
        err_find_source_frames(reinterpret_cast<void*>(&storm));
        close_bin("storm");
        mem_tbb_tracking_flush_peak();
        std::ostringstream dump;
        mem_dump_tbb_fileline_tracking(dump);
    }
}

// Debug lines from outside the hooks, more than the C library buffers at once, while the hooks of other threads make
// theirs.
void chatter() {
    std::atomic<bool> stop = false;
    std::thread allocating([&stop] {
        while (!stop) {
            std::free(std::malloc(100));
        }
    });
    for (int line = 0; line < 2000; ++line) {
        MEM::MALLOC_EXTENSION::print_message("chatter line " + std::to_string(line));
    }
    stop = true;
    allocating.join();
}

void fail_malloc() {
    brenvox_testing::limit_address_space(200 * MIB);
    g_block = std::malloc(TOO_MUCH);
}

void fail_new() {
    brenvox_testing::limit_address_space(200 * MIB);
    g_block = new char[TOO_MUCH];
}

void fail_gradually() {
    brenvox_testing::limit_address_space(200 * MIB);
    for (;;) {
        g_block = std::malloc(200);
    }
}

void fail_on_threads() {
    static std::latch together(2);
    const auto fail = [] {
        together.arrive_and_wait();
        fail_new();
    };
    std::thread(fail).detach();
    fail();
}

void fail_in_handler() {
    mem_set_out_of_memory_handler([] {
        std::cout << "handler" << std::endl;
        fail_malloc();
    });
    fail_on_threads();
}

void* run_scenario(void* name) {
    const std::map<std::string, void (*)()> scenarios = {
        {"mask", print_mask},
        {"register", register_module},
        {"bins", use_bins},
        {"wrong_tag", close_wrong_tag},
        {"many_tags", use_many_tags},
        {"flush", flush_between_peaks},
        {"steps", print_between_steps},
        {"json_steps", print_between_steps_as_json},
        {"leak", call_both_libraries},
        {"storm", storm},
        {"chatter", chatter},
        {"fail_malloc", fail_malloc},
        {"fail_new", fail_new},
        {"fail_gradually", fail_gradually},
        {"fail_on_threads", fail_on_threads},
        {"fail_in_handler", fail_in_handler},
    };
    scenarios.at(static_cast<const char*>(name))();
    return nullptr;
}

}  // namespace

// The thread-start chain is what switches the out-of-memory handling on.
int main(int, char** argv) {
    thr_thread_wrapper(run_scenario, argv[1]);
}
