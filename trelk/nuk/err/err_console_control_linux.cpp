#include <semaphore.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/err/err_console_control.h"
#include "trelk/nuk/main_globals/main_fault_signals.h"

namespace {

struct CAUGHT_SIGNAL {
    std::atomic<bool> is_pending = false;
    std::vector<ERR_CONSOLE_HANDLER> handlers;  // newest first
    struct sigaction replaced = {};
};

struct CONSOLE {
    std::mutex mutex;  // guards the handlers and the replaced actions
    std::array<CAUGHT_SIGNAL, NSIG> signals;
    sem_t wake_up;
    pid_t served_process = 0;  // the one in which the helper thread runs
};

// Never destroyed: the helper thread runs until the very end.
CONSOLE& console() {
    static BRENVOX_NO_DESTRUCTOR<CONSOLE> instance;
    return *instance;
}

// The thread that runs a handler which the program had installed, meanwhile. That handler may pass the signal on to
// the one it found in place, this library's own, which must then do nothing.
constinit std::atomic<pid_t> thread_in_replaced_handler = 0;

pid_t own_thread_number() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

void take_default_action(int signal_number) {
    signal(signal_number, SIG_DFL);
    kill(getpid(), signal_number);
}

void wake_helper_thread(int signal_number) {
    const int interrupted_errno = errno;
    if (thread_in_replaced_handler != 0 && thread_in_replaced_handler == own_thread_number()) {
        return;  // the signal is being dealt with already
    }
    if (getpid() == console().served_process) {
        console().signals[signal_number].is_pending = true;
        sem_post(&console().wake_up);
    } else {
        take_default_action(signal_number);  // a fork has no helper thread
    }
    errno = interrupted_errno;
}

void dispatch(int signal_number) {
    std::unique_lock lock(console().mutex);
    const std::vector<ERR_CONSOLE_HANDLER> handlers = console().signals[signal_number].handlers;
    lock.unlock();
    const auto deals_with_it = [signal_number](ERR_CONSOLE_HANDLER handler) { return handler(signal_number); };
    if (std::ranges::none_of(handlers, deals_with_it) && !err_call_replaced_signal_handler(signal_number)) {
        take_default_action(signal_number);
    }
}

[[noreturn]] void serve_signals() {
    while (true) {
        sem_wait(&console().wake_up);
        for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
            if (console().signals[signal_number].is_pending.exchange(false)) {
                dispatch(signal_number);
            }
        }
    }
}

// The thread blocks all signals but faults, so that it never takes one that the program means to wait for.
void start_helper_thread() {
    sigset_t blocked;
    sigfillset(&blocked);
    for (const int fault : MAIN_FAULT_SIGNALS) {
        sigdelset(&blocked, fault);
    }
    sigset_t own_mask;
    pthread_sigmask(SIG_SETMASK, &blocked, &own_mask);
    sem_init(&console().wake_up, 0, 0);
    try {
        std::thread(serve_signals).detach();
        console().served_process = getpid();
    } catch (const std::system_error&) {
        // Without the thread, signals keep their default action.
    }
    pthread_sigmask(SIG_SETMASK, &own_mask, nullptr);
}

bool is_caught(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == wake_helper_thread;
}

// Also after the program has put a handler of its own in this library's place: that one is then the handler to pass
// the signal on to.
void catch_signal(int signal_number, struct sigaction& replaced) {
    struct sigaction present = {};
    sigaction(signal_number, nullptr, &present);
    if (is_caught(present)) {
        return;
    }
    replaced = present;
    if (replaced.sa_handler != SIG_IGN) {
        struct sigaction action = {};
        action.sa_handler = wake_helper_thread;
        action.sa_flags = SA_RESTART;
        sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace

void err_add_console_handler(int signal_number, ERR_CONSOLE_HANDLER handler) {
    const std::lock_guard lock(console().mutex);
    if (console().served_process != getpid()) {
        start_helper_thread();
    }
    CAUGHT_SIGNAL& caught = console().signals.at(signal_number);
    catch_signal(signal_number, caught.replaced);
    caught.handlers.insert(caught.handlers.begin(), handler);
}

void err_reclaim_console_signal(int signal_number) {
    const std::lock_guard lock(console().mutex);
    CAUGHT_SIGNAL& caught = console().signals.at(signal_number);
    if (!caught.handlers.empty()) {
        catch_signal(signal_number, caught.replaced);
    }
}

bool err_call_replaced_signal_handler(int signal_number) {
    std::unique_lock lock(console().mutex);
    const struct sigaction replaced = console().signals.at(signal_number).replaced;
    lock.unlock();
    if (replaced.sa_handler == SIG_DFL || replaced.sa_handler == SIG_IGN) {
        return false;
    }
    pid_t none = 0;
    const bool is_outermost = thread_in_replaced_handler.compare_exchange_strong(none, own_thread_number());
    if ((replaced.sa_flags & SA_SIGINFO) != 0) {
        siginfo_t info = {};
        info.si_signo = signal_number;
        ucontext_t context = {};
        replaced.sa_sigaction(signal_number, &info, &context);
    } else {
        replaced.sa_handler(signal_number);
    }
    if (is_outermost) {
        thread_in_replaced_handler = 0;
    }
    return true;
}
