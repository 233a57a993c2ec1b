#include "trelk/nuk/mem/mem_manager.h"

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/mem/internal/mem_lifecycle.h"
#include "trelk/nuk/mem/internal/mem_manager_lock.h"
#include "trelk/nuk/mem/internal/mem_system.h"
#include "trelk/nuk/mem/internal/mem_thread_state.h"
#include "trelk/nuk/mem/mem_stats.h"

MEM_MANAGER mem_manager;

namespace {

// Pairs of module and scenario, under the manager lock.
std::set<std::pair<std::string, std::string>>& pgo_registrations() {
    static BRENVOX_NO_DESTRUCTOR<std::set<std::pair<std::string, std::string>>> registrations;
    return *registrations;
}

}  // namespace

int MEM_SEGMENT::get_id() const {
    return 1;
}

void MEM_SEGMENT::check_memory_guards() const {}
void MEM_SEGMENT::dump(std::ofstream&) const {}
void MEM_SEGMENT::dump(std::ofstream&, int) const {}
void MEM_SEGMENT::dump(const char*) const {}
void MEM_SEGMENT::dump(const char*, int) const {}

std::uint64_t MEM_MANAGER::current_total_memory() {
    return mem_get_current_bytes();
}

std::uint64_t MEM_MANAGER::peak_total_memory() {
    return mem_get_global_peak().bytes;
}

std::uint64_t MEM_MANAGER::msize(void* block) {
    return mem_heap_block_size(block);
}

MEM_SEGMENT* MEM_MANAGER::get_default_segment() {
    static MEM_SEGMENT segment;
    return &segment;
}

void MEM_MANAGER::check_memory_guards() {}

void MEM_MANAGER::initialize() {
    mem_manager_lock();
}

MEM_MANAGER_LOCK& mem_manager_lock() {
    static BRENVOX_NO_DESTRUCTOR<MEM_MANAGER_LOCK> lock;
    return *lock;
}

bool mem_is_allocated(void*) {
    return true;
}

void mem_register_dll_for_pgo(const char* module, const char* scenario) {
    const MEM_UNTRACKED_SCOPE untracked;
    const std::lock_guard lock(mem_manager_lock());
    pgo_registrations().emplace(module, scenario);
}

void mem_print_pgo_report() {
    const MEM_UNTRACKED_SCOPE untracked;
    const std::lock_guard lock(mem_manager_lock());
    for (const auto& [module, scenario] : pgo_registrations()) {
        std::printf("Debug: PGO: The code module %s was last compiled using PGO for:%s\n", module.c_str(),
                    scenario.c_str());
    }
}
