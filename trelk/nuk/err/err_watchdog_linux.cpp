#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "trelk/nuk/err/err_watchdog.h"
#include "trelk/nuk/main_globals/main_emergency.h"
#include "trelk/nuk/thr/thr_thread_number.h"

namespace {

constexpr time_t TIME_LIMIT_SECONDS = 30;

// Makes a signal that nothing else uses end the process when it reaches the calling thread.
int prepare_expiry_signal() {
#ifdef __SANITIZE_THREAD__
    const int signal_number = SIGSYS;  // this sanitizer holds other signals back while the thread waits for a lock
#else
    const int signal_number = SIGRTMAX - 1;
#endif
    struct sigaction action = {};
    action.sa_handler = [](int) { main_exit_at_once(); };
    action.sa_flags = SA_ONSTACK;
    sigaction(signal_number, &action, nullptr);

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    return signal_number;
}

}  // namespace

// The kernel is called directly: the C library does not promise that timer_create is safe in a signal handler.
ERR_WATCHDOG::ERR_WATCHDOG() {
    sigevent event = {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = prepare_expiry_signal();
    event._sigev_un._tid = thr_thread_number();
    if (syscall(SYS_timer_create, CLOCK_MONOTONIC, &event, &m_timer) == 0) {
        const itimerspec expiry = {.it_interval = {}, .it_value = {TIME_LIMIT_SECONDS, 0}};
        syscall(SYS_timer_settime, m_timer, 0, &expiry, nullptr);
    }
}

ERR_WATCHDOG::~ERR_WATCHDOG() {
    if (m_timer >= 0) {
        syscall(SYS_timer_delete, m_timer);
    }
}
