#include "trelk/nuk/err/internal/err_fatal_report.h"

#include <cinttypes>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>

#include "trelk/h/brenvox_exception_sys.h"
#include "trelk/nuk/err/err_stackwalker.h"
#include "trelk/nuk/err/err_watchdog.h"
#include "trelk/nuk/err/internal/err_platform.h"
#include "trelk/nuk/err/internal/err_state.h"
#include "trelk/nuk/main_globals/main_emergency.h"
#include "trelk/nuk/thr/thr_mutex.h"

namespace {

constexpr auto UNHANDLED_EXCEPTION_MSG = MSG_ENUMERATED_POST_MSG{25};
constexpr auto UNREPORTED_EXCEPTION_MSG = MSG_ENUMERATED_POST_MSG{26};

constexpr int MAXIMUM_FRAMES = 100;
constexpr int STACK_TEXT_SIZE = 16384;
constexpr int FATAL_TEXT_SIZE = 200;

constexpr char BANNER[] =
    "\n*** Fatal Error: %s\n"
    "***\n"
    "*** Below is the stack trace at the time the error occurred.\n"
    "*** The lines beginning \"Err Handler\" represents frames relating\n"
    "*** to generating this report.\n"
    "*** The point at which the error occurred is somewhere after these lines.\n"
    "*** There may be a few frames representing standard/library code\n"
    "*** before the Brenvox frames begin.\n"
    "*** The search for the error should begin with the Brenvox frames.\n\n";

// Guarded by the report mutex, and never freed: a thread may fault while the process exits.
struct FATAL_REPORT {
    ERR_STACKWALKER walker;
    const void* counters[MAXIMUM_FRAMES] = {};
    char text[STACK_TEXT_SIZE] = {};
    bool is_stack_captured = false;
    bool is_reported = false;
};

constinit FATAL_REPORT* report = nullptr;

void post_exception_error(const char* text) {
    if (err_has_enumerated_msg_poster()) {
        err_post_enumerated_msg(UNHANDLED_EXCEPTION_MSG, text, nullptr);
    } else {
        std::fprintf(stderr, "Error: %s\n", text);
    }
}

void post_unreported_exception_notice() {
    try {
        if (err_has_enumerated_msg_poster()) {
            err_post_enumerated_msg(UNREPORTED_EXCEPTION_MSG, nullptr, nullptr);
            return;
        }
    } catch (...) {
        // The plain text below has to do.
    }
    err_write_to_standard_error(
        "Warning: An exception has been thrown but the Brenvox software was unable to report it.\n");
}

// The message library may wait for the user, and sets its own limit where it does not.
void arm_unless_taken_over(std::optional<ERR_WATCHDOG>& watchdog) {
    if (err_get_report_fatal_exception_func() == nullptr) {
        watchdog.emplace();
    }
}

void flush_earlier_output() {
    const ERR_WATCHDOG watchdog;  // the reader of a full pipe may never come
    err_flush_standard_output();
}

// True when the exception's own message says enough, so that no banner is needed.
bool err_describe_current_exception() {
    std::optional<ERR_WATCHDOG> watchdog;
    arm_unless_taken_over(watchdog);
    try {
        try {
            if (const std::exception_ptr current = std::current_exception()) {
                std::rethrow_exception(current);
            }
        } catch (const BRENVOX_EXCEPTION& exception) {
            post_exception_error(exception.message().to_string().c_str());
            return true;
        } catch (const std::exception& exception) {
            post_exception_error(exception.what());
            return false;
        }
    } catch (...) {
        // Of an unknown type, or it could not be described.
    }
    post_unreported_exception_notice();
    return false;
}

// Inlined, so that a trace of the calling thread shows only frames that are known as the error handler's.
__attribute__((always_inline)) inline void print_and_file_report(const char* text, void* context, bool print_banner) {
    report->text[0] = '\0';
    if (!report->is_stack_captured) {
        if (print_banner) {
            std::snprintf(report->text, STACK_TEXT_SIZE, BANNER, text);
            err_write_to_standard_error(report->text);
        }
        const int count = report->walker.get_stack_trace(report->counters, MAXIMUM_FRAMES, 0, context);
        if (print_banner) {
            report->walker.snprint_display_stack_trace(report->text, STACK_TEXT_SIZE, report->counters, count);
            err_write_to_standard_error(report->text);
        }
        report->walker.snprint_xml_stack_trace(report->text, STACK_TEXT_SIZE, report->counters, count);
        report->is_stack_captured = true;
    }
    err_write_internal_error_report(text, report->text);
}

[[noreturn]] void abandon_termination() {
    err_write_to_standard_error("\n*** Fatal Error: Failed to complete termination procedures\n");
    err_ie_abort_or_exit("failed to complete termination procedures");
}

}  // namespace

// Stack traces know this frame by its unqualified name.
__attribute__((noinline)) static void err_report_fatal_exception(const char* text, void* context, bool print_banner) {
    std::optional<ERR_WATCHDOG> watchdog;
    arm_unless_taken_over(watchdog);
    err_ignore_write_signals();
    flush_earlier_output();
    const THR_SCOPED_MUTEX lock(err_report_mutex());
    if (report->is_reported) {
        return;
    }
    if (const ERR_REPORT_FATAL_EXCEPTION_FUNC take_over = err_get_report_fatal_exception_func()) {
        take_over(text, context, print_banner);
    } else {
        print_and_file_report(text, context, print_banner);
    }
    report->is_reported = true;
}

bool err_prepare_fatal_report() {
    report = new (std::nothrow) FATAL_REPORT;
    return report != nullptr;
}

int32_t err_report_structured_exception(EXCEPTION_POINTERS* pointers) try {
    char text[FATAL_TEXT_SIZE] = "";  // not shared: several threads may fault at once
    bool print_banner = true;
    const char* name = err_exception_code_string(pointers->code);
    if (pointers->code == MAIN_EXCEPTION::LANGUAGE_EXCEPTION) {
        flush_earlier_output();
        print_banner = !err_describe_current_exception();
    } else if (pointers->code == MAIN_EXCEPTION::ACCESS_VIOLATION) {
        std::snprintf(text, sizeof text, "%s at 0X%016" PRIXPTR, name, reinterpret_cast<uintptr_t>(pointers->address));
    } else {
        std::snprintf(text, sizeof text, "%s", name);
    }
    err_report_fatal_exception(text, pointers->context, print_banner);
    err_ie_abort_or_exit("");
} catch (...) {
    if (pointers->code == MAIN_EXCEPTION::STACK_OVERFLOW) {
        abandon_termination();
    }
    err_write_to_standard_error("\n*** Fatal Error: failed to complete SEH termination procedures\n");
    err_ie_abort_or_exit("failed to complete SEH termination procedures");
}

void err_report_termination() try {
    const bool is_described = err_describe_current_exception();
    err_report_fatal_exception("Program termination requested", nullptr, !is_described);
    err_ie_abort_or_exit("");
} catch (...) {
    abandon_termination();
}
