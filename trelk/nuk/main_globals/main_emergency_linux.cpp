#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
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

// Not the signal of the error library's watchdog, which ends the process.
int deadline_signal() {
#ifdef __SANITIZE_THREAD__
    return SIGXCPU;  // this sanitizer holds other signals back while the thread waits for a lock
#else
    return SIGRTMAX - 2;
#endif
}

// Does nothing but end the system call that it interrupts.
void interrupt_only(int) {}

}  // namespace

// The kernel is called directly: the C library does not promise that timer_create is safe in a signal handler.
MAIN_THREAD_ALARM::MAIN_THREAD_ALARM(int signal_number, void (*handler)(int), long seconds, bool repeats) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = SA_ONSTACK;  // without SA_RESTART, so that an interrupted call returns
    sigaction(signal_number, &action, nullptr);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);

    sigevent event = {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signal_number;
    event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
    if (syscall(SYS_timer_create, CLOCK_MONOTONIC, &event, &m_timer) != 0) {
        m_timer = -1;
        return;
    }
    const timespec period = {seconds, 0};
    const itimerspec expiry = {.it_interval = repeats ? period : timespec{}, .it_value = period};
    syscall(SYS_timer_settime, m_timer, 0, &expiry, nullptr);
}

MAIN_THREAD_ALARM::~MAIN_THREAD_ALARM() {
    if (m_timer >= 0) {
        syscall(SYS_timer_delete, m_timer);
    }
}

MAIN_WRITE_DEADLINE::MAIN_WRITE_DEADLINE() : m_alarm(deadline_signal(), interrupt_only, 1, true) {}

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
    const MAIN_WRITE_DEADLINE deadline;
    std::fflush(stream);
    funlockfile(stream);
    return true;
}

// Not _exit: a sanitizer's version of it flushes the standard streams, and so waits for their locks.
void main_exit_at_once(int exit_code) {
    syscall(SYS_exit_group, exit_code);
    __builtin_unreachable();
}
