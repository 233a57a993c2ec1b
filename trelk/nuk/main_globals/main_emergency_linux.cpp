#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "trelk/nuk/main_globals/main_emergency.h"
#include "trelk/nuk/main_globals/main_globals.h"

namespace {

constexpr size_t REMEMBERED_STREAMS = 8;

constinit std::atomic<FILE*> given_up_streams[REMEMBERED_STREAMS] = {};

bool was_given_up(FILE* stream) {
    return std::ranges::any_of(given_up_streams, [stream](const std::atomic<FILE*>& slot) { return slot == stream; });
}

void give_up(FILE* stream) {
    for (std::atomic<FILE*>& slot : given_up_streams) {
        FILE* empty = nullptr;
        if (slot.compare_exchange_strong(empty, stream) || empty == stream) {
            return;
        }
    }
}

}  // namespace

bool main_lock_unless_held(FILE* stream) {
    using namespace std::chrono_literals;
    if (was_given_up(stream)) {
        return ftrylockfile(stream) == 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (ftrylockfile(stream) != 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            give_up(stream);
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

bool main_flush_unless_held(FILE* stream) {
    if (!main_lock_unless_held(stream)) {
        return false;
    }
    std::fflush(stream);
    funlockfile(stream);
    return true;
}

// Not _exit: a sanitizer's version of it flushes the standard streams, and so waits for their locks.
void main_exit_at_once(int exit_code) {
    syscall(SYS_exit_group, exit_code);
    __builtin_unreachable();
}
