#include "trelk/nuk/mem/mem_debug_aids.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "trelk/nuk/mem/internal/mem_allocator.h"
#include "trelk/nuk/mem/internal/mem_lifecycle.h"
#include "trelk/nuk/mem/internal/mem_numeric_settings.h"
#include "trelk/nuk/mem/internal/mem_thread_state.h"
#include "trelk/nuk/mem/mem_settings.h"

namespace {

std::atomic<int> g_alloc_pattern;
std::atomic<int> g_free_pattern;

std::mutex g_mutex;  // guards the log and the three sets of hooks
std::FILE* g_log = nullptr;

bool takes_pattern(const void* block) {
    return !mem_this_thread.patterns_suspended && mem_allocator.owns(block);
}

void fill_new_block(const void* block, std::size_t requested) {
    if (takes_pattern(block)) {
        std::memset(const_cast<void*>(block), g_alloc_pattern, requested);
    }
}

void fill_freed_block(const void* block) {
    if (takes_pattern(block)) {
        std::memset(const_cast<void*>(block), g_free_pattern, mem_allocator.usable_size(block));
    }
}

// Holds the mutex and keeps what the C library allocates meanwhile out of the log and the tracker.
class EXCLUSIVE_ACCESS {
    MEM_SCOPED_FLAG m_not_logged{mem_this_thread.print_enabled, false};
    MEM_UNTRACKED_SCOPE m_untracked;
    std::lock_guard<std::mutex> m_lock{g_mutex};
};

void write_log_line(const void* block, std::size_t size, const char* type) {
    const int saved_errno = errno;
    const EXCLUSIVE_ACCESS access;
    if (g_log != nullptr) {
        std::fprintf(g_log, "ptr=%p, size=%zu, type=%s\n", block, size, type);
        std::fflush(g_log);
    }
    errno = saved_errno;
}

void log_new_block(const void* block, std::size_t requested) {
    if (mem_this_thread.print_enabled && mem_allocator.owns(block)) {
        write_log_line(block, requested, "alloc");
    }
}

void log_freed_block(const void* block) {
    if (mem_this_thread.print_enabled && mem_allocator.owns(block)) {
        write_log_line(block, mem_allocator.usable_size(block), "free");
    }
}

constinit MEM_HOOKS g_alloc_pattern_hook(fill_new_block, nullptr);
constinit MEM_HOOKS g_free_pattern_hook(nullptr, fill_freed_block);
constinit MEM_HOOKS g_log_hooks(log_new_block, log_freed_block);

struct PATTERN_SETTING {
    const char* name;
    int base;
    void (*apply)(int pattern);
};

constexpr PATTERN_SETTING PATTERN_SETTINGS[] = {
    {"mem_alloc_pattern", 10, mem_set_alloc_pattern},
    {"mem_alloc_pattern_hex", 16, mem_set_alloc_pattern},
    {"mem_free_pattern", 10, mem_set_free_pattern},
    {"mem_free_pattern_hex", 16, mem_set_free_pattern},
};

}  // namespace

void mem_set_alloc_pattern(int pattern) {
    const EXCLUSIVE_ACCESS access;
    g_alloc_pattern = pattern;
    g_alloc_pattern_hook.set_installed(true);
}

void mem_set_free_pattern(int pattern) {
    const EXCLUSIVE_ACCESS access;
    g_free_pattern = pattern;
    g_free_pattern_hook.set_installed(true);
}

void mem_disable_alloc_patterns() {
    const EXCLUSIVE_ACCESS access;
    g_alloc_pattern_hook.set_installed(false);
    g_free_pattern_hook.set_installed(false);
}

bool mem_set_patterns_suspended(bool suspended) {
    return std::exchange(mem_this_thread.patterns_suspended, suspended);
}

void mem_set_print_allocations_callback_enabled(bool enabled) {
    const EXCLUSIVE_ACCESS access;
    if (enabled && g_log == nullptr) {
        g_log = std::fopen("mem_allocations.log", "we");
    }
    g_log_hooks.set_installed(enabled && g_log != nullptr);
}

void mem_close_allocation_log() {
    const EXCLUSIVE_ACCESS access;
    g_log_hooks.set_installed(false);
    if (g_log != nullptr) {
        std::fclose(std::exchange(g_log, nullptr));
    }
}

void mem_apply_debug_aid_settings() {
    for (const PATTERN_SETTING& setting : PATTERN_SETTINGS) {
        if (const auto pattern = mem_int_setting(setting.name, setting.base)) {
            setting.apply(*pattern);
        }
    }
    if (mem_cfg_is_on("mem_print_allocations", false)) {
        mem_set_print_allocations_callback_enabled(true);
    }
}
