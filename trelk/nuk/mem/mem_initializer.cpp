#include "trelk/nuk/mem/mem_initializer.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tools/cpp/kiv_barebones/kiv_barebones_notifier.h"
#include "trelk/nuk/mem/internal/mem_allocator.h"
#include "trelk/nuk/mem/internal/mem_debug.h"
#include "trelk/nuk/mem/internal/mem_lifecycle.h"
#include "trelk/nuk/mem/internal/mem_manager_lock.h"
#include "trelk/nuk/mem/mem_manager.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/thr/thr_thread.h"

constinit std::atomic<std::uint64_t> MEM_INITIALIZER::s_init_counter = 0;

namespace {

THR_THREAD_WRAPPER_FUNC g_next_wrapper = nullptr;

void* run_with_reserves(THR_THREAD_FUNC function, void* argument) {
    mem_allocate_reserves();
    mem_reinstall_out_of_memory_handler();
    void* result = g_next_wrapper(function, argument);
    mem_free_reserves();
    return result;
}

void announce(const char* event, const char* tag) {
    static const bool wanted = std::getenv("MEM_PRINT_LIB_LOAD") != nullptr;
    if (wanted) {
        std::printf("%s: %s\n", event, tag);
    }
}

// Prints a report at unload, if debug messages were on at start-up.
class DEBUG_REPORT_AT_UNLOAD {
public:
    explicit DEBUG_REPORT_AT_UNLOAD(void (*print)()) : m_print(print) {}

    ~DEBUG_REPORT_AT_UNLOAD() {
        if (mem_debug_flag) {
            m_print();
        }
    }

private:
    void (*m_print)();
};

void print_allocator_report() {
    mem_msg_debug_arg("MEM: Native allocator:          '%s'", "TCMalloc");
    mem_msg_debug_arg("MEM: Allocator used by Brenvox: '%s'", "TCMalloc");
}

// Passes the mappings that any library reports on to the tracker.
class MEM_KIV_OBSERVER : public KIV_BAREBONES_NOTIFIER::OBSERVER {
public:
    MEM_KIV_OBSERVER() { KIV_BAREBONES_NOTIFIER::add_observer(this); }
    ~MEM_KIV_OBSERVER() override { KIV_BAREBONES_NOTIFIER::remove_observer(this); }

    void mapping_added(const void* address, std::uint64_t size) override {
        mem_notify_memory_mapping_added(address, size);
    }
    void mapping_removed(const void* address, std::uint64_t size) override {
        mem_notify_memory_mapping_removed(address, size);
    }
};

// The only objects of this library that are built at load; they go in the reverse order.
const DEBUG_REPORT_AT_UNLOAD g_allocator_report(print_allocator_report);
const MEM_INITIALIZER g_registration("MEM");
const DEBUG_REPORT_AT_UNLOAD g_pgo_report(mem_print_pgo_report);
MEM_KIV_OBSERVER g_observer;

}  // namespace

MEM_INITIALIZER::MEM_INITIALIZER(const char* tag) : m_tag(tag != nullptr ? tag : "") {
    if (s_init_counter++ == 0) {
        mem_bind_allocator();
        MEM_MANAGER::initialize();
        thr_thread_set_next_wrapper_func(run_with_reserves, &g_next_wrapper);
        mem_debug_flag = mem_cfg_is_on("debug_msg", false);
        mem_allocate_reserves();
        mem_tbb_tracker_init(mem_get_tracking_granularity_from_env());
    }
    announce("Loading", m_tag);
}

MEM_INITIALIZER::~MEM_INITIALIZER() {
    try {
        const std::lock_guard lock(mem_manager_lock());
        announce("Unloading", m_tag);
        if (std::string_view(m_tag).starts_with("MSG")) {
            mem_no_message_debug_flag = true;
        }
        if (s_init_counter-- == 1) {
            mem_tbb_tracker_fini();
            mem_free_reserves();
        }
    } catch (...) {
        // The other libraries must still get to unload.
    }
}
