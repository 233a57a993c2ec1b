#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "trelk/nuk/main_globals/internal/main_platform.h"
#include "trelk/nuk/main_globals/main_emergency.h"
#include "trelk/nuk/main_globals/main_fault_signals.h"

namespace {

// A bad address this near to the stack pointer means that the stack has run out.
constexpr intptr_t STACK_OVERFLOW_DISTANCE = 64 * 1024;

constinit MAIN_SEH_CALLBACK fault_reporter = nullptr;

int32_t arithmetic_code(int reason) {
    switch (reason) {
        case FPE_INTDIV:
            return MAIN_EXCEPTION::INTEGER_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return MAIN_EXCEPTION::INTEGER_OVERFLOW;
        case FPE_FLTDIV:
            return MAIN_EXCEPTION::FLOAT_DIVIDE_BY_ZERO;
        case FPE_FLTRES:
            return MAIN_EXCEPTION::FLOAT_INEXACT_RESULT;
        case FPE_FLTOVF:
            return MAIN_EXCEPTION::FLOAT_OVERFLOW;
        case FPE_FLTSUB:
            return MAIN_EXCEPTION::FLOAT_STACK_CHECK;
        case FPE_FLTUND:
            return MAIN_EXCEPTION::FLOAT_UNDERFLOW;
        default:
            return MAIN_EXCEPTION::FLOAT_INVALID_OPERATION;
    }
}

bool is_stack_overflow(const siginfo_t& info, const mcontext_t& machine) {
    const intptr_t distance = reinterpret_cast<uintptr_t>(info.si_addr) - machine.gregs[REG_RSP];
    return distance >= -STACK_OVERFLOW_DISTANCE && distance <= STACK_OVERFLOW_DISTANCE;
}

int32_t exception_code(const siginfo_t& info, const mcontext_t& machine) {
    switch (info.si_signo) {
        case SIGBUS:
            return info.si_code == BUS_ADRALN ? MAIN_EXCEPTION::DATATYPE_MISALIGNMENT : MAIN_EXCEPTION::IN_PAGE_ERROR;
        case SIGILL:
            return MAIN_EXCEPTION::ILLEGAL_INSTRUCTION;
        case SIGTRAP:
            return MAIN_EXCEPTION::BREAKPOINT;
        case SIGFPE:
            return arithmetic_code(info.si_code);
        default:
            return is_stack_overflow(info, machine) ? MAIN_EXCEPTION::STACK_OVERFLOW : MAIN_EXCEPTION::ACCESS_VIOLATION;
    }
}

// A fault inside the reporter must reach the handler too, but a sanitizer runs handlers with every signal blocked.
void unblock_faults() {
    sigset_t faults;
    sigemptyset(&faults);
    for (const int signal_number : MAIN_FAULT_SIGNALS) {
        sigaddset(&faults, signal_number);
    }
    pthread_sigmask(SIG_UNBLOCK, &faults, nullptr);
}

}  // namespace

// Stack traces know this frame by its unqualified name.
static void err_sigaction_handler(int, siginfo_t* info, void* context) {
    const int interrupted_errno = errno;
    unblock_faults();
    const mcontext_t& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
    EXCEPTION_POINTERS pointers{exception_code(*info, machine), reinterpret_cast<const void*>(machine.gregs[REG_RIP]),
                                context};
    if (fault_reporter(&pointers) != MAIN_CONTINUE_EXECUTION) {
        main_exit_at_once();  // returning would only repeat the fault
    }
    errno = interrupted_errno;
}

void main_catch_faults(MAIN_SEH_CALLBACK reporter) {
    fault_reporter = reporter;
    struct sigaction action = {};
    action.sa_sigaction = err_sigaction_handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    for (const int signal_number : MAIN_FAULT_SIGNALS) {
        sigaction(signal_number, &action, nullptr);
    }
}

void main_fatal_exit(const char* text) {
    signal(SIGPIPE, SIG_IGN);  // neither a reader that has gone nor a limit on file sizes may change the exit code
    signal(SIGXFSZ, SIG_IGN);
    main_flush_unless_held(stdout);
    main_flush_unless_held(stderr);
    // One short write, which no signal can split and no stream's lock can hold up.
    (void)!TEMP_FAILURE_RETRY(write(STDERR_FILENO, text, std::strlen(text)));
    main_exit_at_once();
}
