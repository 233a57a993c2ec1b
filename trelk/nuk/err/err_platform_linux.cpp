#include <signal.h>
#include <unistd.h>

#include "trelk/nuk/err/internal/err_platform.h"
#include "trelk/nuk/osi/osi_debugger.h"
#include "trelk/nuk/osi/osi_descriptor.h"

void err_write_to_standard_error(std::string_view text) {
    osi_write_all(STDERR_FILENO, text);
}

void err_break_into_debugger_if_attached() {
    if (osi_is_debugger_attached()) {
        raise(SIGTRAP);
    }
}

void err_ignore_write_signals() {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

__attribute__((no_sanitize("undefined"))) void err_raise_access_violation() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 0;
}
