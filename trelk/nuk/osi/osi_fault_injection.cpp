#include "trelk/nuk/osi/osi_fault_injection.h"

#include <cerrno>

#include "trelk/nuk/osi/internal/osi_fault_point.h"

std::atomic<bool> g_osi_fault_planned{false};
std::atomic<bool> g_osi_refuses_anonymous_files{false};

namespace {

// Plain atomics rather than a mutex: the covered calls include those that a signal handler may make.
std::atomic<unsigned> g_calls{0};
std::atomic<uint64_t> g_nth{0};
std::atomic<int> g_error{0};
std::atomic<uint64_t> g_count{0};
std::atomic<unsigned> g_fired{0};

}  // namespace

bool osi_fault_counts_and_fails(OSI_FAULT_CALL call) {
    if ((g_calls.load(std::memory_order_acquire) & call) == 0) {
        return false;
    }
    const uint64_t number = g_count.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (number != g_nth.load(std::memory_order_acquire)) {
        return false;
    }
    g_fired.store(call, std::memory_order_release);
    errno = g_error.load(std::memory_order_acquire);
    return true;
}

void osi_fault_plan(unsigned calls, uint64_t nth, int error) {
    g_osi_fault_planned.store(false, std::memory_order_release);
    g_calls.store(calls & OSI_FAULT_ALL, std::memory_order_release);
    g_nth.store(nth, std::memory_order_release);
    g_error.store(error, std::memory_order_release);
    g_count.store(0, std::memory_order_release);
    g_fired.store(0, std::memory_order_release);
    g_osi_fault_planned.store(true, std::memory_order_release);
}

void osi_fault_clear() {
    g_osi_fault_planned.store(false, std::memory_order_release);
    g_calls.store(0, std::memory_order_release);
}

uint64_t osi_fault_count() {
    return g_count.load(std::memory_order_acquire);
}

unsigned osi_fault_fired() {
    return g_fired.load(std::memory_order_acquire);
}

void osi_fault_refuse_anonymous_files(bool refuse) {
    g_osi_refuses_anonymous_files.store(refuse, std::memory_order_release);
}

const char* osi_fault_call_name(unsigned call) {
    switch (call) {
        case OSI_FAULT_OPEN:
            return "open";
        case OSI_FAULT_WRITE:
            return "write";
        case OSI_FAULT_SYNC:
            return "fsync";
        case OSI_FAULT_RENAME:
            return "rename";
        case OSI_FAULT_LINK:
            return "link";
        case OSI_FAULT_CLOSE:
            return "close";
        case OSI_FAULT_UNLINK:
            return "unlink";
        default:
            return "none";
    }
}
