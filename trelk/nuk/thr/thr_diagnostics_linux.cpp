#include "trelk/nuk/thr/thr_diagnostics.h"

#include <fmt/core.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "trelk/nuk/main_globals/main_module_guard.h"
#include "trelk/nuk/thr/internal/thr_report.h"

namespace {

constexpr const char* SUB_SYSTEM = "THR";
constexpr int FAILURE_EXIT_CODE = -1;

constinit std::atomic<THR_REPORT_FUNC> report_func = nullptr;
constinit std::atomic<THR_DEBUG_FUNC> debug_func = nullptr;
constinit std::atomic<bool> debug_on = false;

std::string describe_os_error(const char* action, const char* call, int error, bool warning) {
    return fmt::format(
        "OS {kind}: {system} could not {action}\n\n"
        "Brenvox requested that {system} {action}, but {system} could not do so.\n"
        "Please report the full text of this message to Orvek so we can investigate its causes.\n"
        "In the meantime, you may wish to take the following steps to work around the problem:\n"
        "   * Disable parallel compilation if it is enabled\n"
        "   * Ensure you have sufficient memory to run Brenvox.\n"
        "   * Ensure all operating system updates are installed\n\n"
        "Technical details:\n"
        "   * API: {call}\n"
        "   * OS code: {code} ({reason})\n",
        fmt::arg("kind", warning ? "Warning" : "Failure"), fmt::arg("system", "Linux"), fmt::arg("action", action),
        fmt::arg("call", call), fmt::arg("code", error),
        fmt::arg("reason", thr_get_os_error_text(error, "no additional information available")));
}

}  // namespace

void thr_set_report_func(THR_REPORT_FUNC report) {
    report_func = report;
}

void thr_set_debug_func(THR_DEBUG_FUNC debug, int on) {
    debug_func = debug;
    if (on != 0) {
        debug_on = true;
    }
}

void thr_debug_break() {
    std::raise(SIGTRAP);
}

THR_HANDLER_FUNC thr_set_new_handler(THR_HANDLER_FUNC handler) {
    return std::set_new_handler(handler);
}

THR_HANDLER_FUNC thr_set_terminate_handler(THR_HANDLER_FUNC handler) {
    return module_guard_set_thread_terminate_handler(handler);
}

void thr_report_internal_error(const char* message, const char* file, int line) {
    if (const THR_REPORT_FUNC report = report_func) {
        report(message, SUB_SYSTEM, file, line);
    } else {
        std::fprintf(stderr, "Internal Error: Sub-system: %s, File: %s, Line: %d\n%s\n", SUB_SYSTEM, file, line,
                     message);
    }
    std::exit(FAILURE_EXIT_CODE);
}

void thr_report_os_error(const char* action, const char* call, const char* file, int line, bool warning) {
    const std::string text = describe_os_error(action, call, errno, warning);
    if (warning) {
        thr_debug_print("%sWarning location: %s:%d\n", text.c_str(), file, line);
    } else if (const THR_REPORT_FUNC report = report_func) {
        report(text.c_str(), SUB_SYSTEM, file, line);
    } else {
        std::fprintf(stderr, "%s\nLocation: %s:%d\n", text.c_str(), file, line);
        std::exit(FAILURE_EXIT_CODE);
    }
}

void thr_debug_print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    if (const THR_DEBUG_FUNC debug = debug_func) {
        debug(SUB_SYSTEM, format, arguments);
    } else if (debug_on) {
        std::printf("Fake Debug: %s: ", SUB_SYSTEM);
        std::vprintf(format, arguments);
        std::putchar('\n');
    }
    va_end(arguments);
}

std::string thr_get_os_error_text(int error, const char* fallback) {
    const char* text = error == 0 ? nullptr : strerrordesc_np(error);
    return text != nullptr ? text : fallback;
}
