#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "trelk/nuk/main_globals/main_emergency.h"
#include "trelk/nuk/main_globals/main_globals.h"

bool main_flush_unless_held(FILE* stream) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (ftrylockfile(stream) != 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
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
