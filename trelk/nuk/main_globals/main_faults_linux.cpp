#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "trelk/nuk/main_globals/internal/main_platform.h"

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

// Another thread may hold the stream for good, as one does that waits for its own turn to report.
bool lock_within_a_second(FILE* stream) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (ftrylockfile(stream) != 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

}  // namespace

// Stack traces know this frame by its unqualified name.
static void err_sigaction_handler(int, siginfo_t* info, void* context) {
    const int interrupted_errno = errno;
    const mcontext_t& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
    EXCEPTION_POINTERS pointers{exception_code(*info, machine), reinterpret_cast<const void*>(machine.gregs[REG_RIP]),
                                context};
    if (fault_reporter(&pointers) != MAIN_CONTINUE_EXECUTION) {
        _exit(MAIN_FATAL_EXIT_CODE);  // returning would only repeat the fault
    }
    errno = interrupted_errno;
}

void main_catch_faults(MAIN_SEH_CALLBACK reporter) {
    fault_reporter = reporter;
    struct sigaction action = {};
    action.sa_sigaction = err_sigaction_handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    for (const int signal_number : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP}) {
        sigaction(signal_number, &action, nullptr);
    }
}

void main_fatal_exit(const char* text) {
    signal(SIGPIPE, SIG_IGN);  // a reader that has gone must not change the exit code
    for (FILE* stream : {stdout, stderr}) {
        if (lock_within_a_second(stream)) {
            std::fflush(stream);
            funlockfile(stream);
        }
    }
    // One short write, which no signal can split and no stream's lock can hold up.
    (void)!TEMP_FAILURE_RETRY(write(STDERR_FILENO, text, std::strlen(text)));
    _exit(MAIN_FATAL_EXIT_CODE);
}
