// Processor affinity, time and thread names.
#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <string>
#include <thread>

#include "trelk/nuk/thr/internal/thr_report.h"
#include "trelk/nuk/thr/thr_thread.h"

namespace {

constexpr size_t MASK_BITS = std::numeric_limits<uintptr_t>::digits;
constexpr size_t MAX_THREAD_NAME_LENGTH = 15;

// Returns 0, with errno set, on failure.
uintptr_t read_affinity_mask() {
    cpu_set_t processors;
    if (sched_getaffinity(0, sizeof processors, &processors) != 0) {
        return 0;
    }
    uintptr_t mask = 0;
    for (size_t bit = 0; bit < MASK_BITS; ++bit) {
        if (CPU_ISSET(bit, &processors)) {
            mask |= uintptr_t{1} << bit;
        }
    }
    return mask;
}

// The kernel knows only the masks of threads, so the process's is that of the first thread before anybody narrows it.
struct PROCESS_AFFINITY {
    uintptr_t mask = read_affinity_mask();
    int error = mask == 0 ? errno : 0;
};
const PROCESS_AFFINITY process_affinity;

void pause_for(std::chrono::milliseconds duration) {
    if (duration.count() == 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(duration);
    }
}

}  // namespace

uintptr_t thr_get_cpu_affinity_mask() {
    if (process_affinity.error != 0) {
        errno = process_affinity.error;
        THR_OS_FAILURE("set the process' CPU affinity mask", "sched_getaffinity(0, sizeof processors, &processors)");
    }
    return process_affinity.mask;
}

uintptr_t thr_set_thread_affinity_mask(uintptr_t mask) {
    const uintptr_t affinity_mask = mask & thr_get_cpu_affinity_mask();
    THR_CHECK(affinity_mask != 0);

    cpu_set_t processors;
    CPU_ZERO(&processors);
    for (size_t bit = 0; bit < MASK_BITS; ++bit) {
        if ((affinity_mask >> bit & 1) != 0) {
            CPU_SET(bit, &processors);
        }
    }
    const uintptr_t previous_mask = read_affinity_mask();
    if (sched_setaffinity(0, sizeof processors, &processors) != 0) {
        THR_OS_FAILURE("set the thread's CPU affinity mask", "sched_setaffinity(0, sizeof processors, &processors)");
        return 0;
    }
    return previous_mask;
}

uint32_t thr_get_tick_count() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto uptime = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    return static_cast<uint32_t>(std::chrono::floor<std::chrono::milliseconds>(uptime).count());
}

void thr_msleep(uint32_t milliseconds) {
    pause_for(std::chrono::milliseconds(milliseconds));
}

void thr_sleep(uint32_t seconds) {
    pause_for(std::chrono::seconds(seconds));
}

void thr_rename_thread(const char* name) {
    if (name != nullptr) {
        pthread_setname_np(pthread_self(), std::string(name).substr(0, MAX_THREAD_NAME_LENGTH).c_str());
    }
}
