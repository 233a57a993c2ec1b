#include <signal.h>

#include "trelk/nuk/err/err_watchdog.h"
#include "trelk/nuk/main_globals/main_emergency.h"

namespace {

constexpr time_t TIME_LIMIT_SECONDS = 30;

// A signal that nothing else uses.
int expiry_signal() {
#ifdef __SANITIZE_THREAD__
    return SIGSYS;  // this sanitizer holds other signals back while the thread waits for a lock
#else
    return SIGRTMAX - 1;
#endif
}

}  // namespace

ERR_WATCHDOG::ERR_WATCHDOG()
    : m_alarm(
          expiry_signal(), [](int) { main_exit_at_once(); }, TIME_LIMIT_SECONDS) {}
