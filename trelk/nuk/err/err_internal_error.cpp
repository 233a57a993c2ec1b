// Internal errors (err_check.h), and the ordered exit with the slots and flags that steer it (err_exception.h).
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <set>

#include "trelk/h/brenvox_error_sys.h"
#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/err/err_watchdog.h"
#include "trelk/nuk/err/internal/err_assert.h"
#include "trelk/nuk/err/internal/err_platform.h"
#include "trelk/nuk/err/internal/err_state.h"
#include "trelk/nuk/main_globals/main_emergency.h"
#include "trelk/nuk/main_globals/main_globals.h"
#include "trelk/nuk/main_globals/main_process_end.h"
#include "trelk/nuk/thr/thr_process.h"

namespace {

constexpr size_t FORMATTED_MESSAGE_SIZE = 4096;

constinit std::atomic<ERR_REPORT_FUNC> report_func = nullptr;
constinit std::atomic<ERR_REPORT_FATAL_EXCEPTION_FUNC> report_fatal_exception_func = nullptr;
constinit std::atomic<ERR_FORMAT_IE_MSG_FUNC> format_ie_msg_func = nullptr;
constinit std::atomic<ERR_GET_ENUMERATED_MSG_FUNC> get_enumerated_msg_func = nullptr;
constinit std::atomic<ERR_POST_ENUMERATED_MSG_FUNC> post_enumerated_msg_func = nullptr;
constinit std::atomic<ERR_CUSTOM_INFO_FUNC> custom_info_func = nullptr;
constinit std::atomic<const char*> module_path = nullptr;

constinit std::atomic<bool> in_code_exit = false;
constinit std::atomic<bool> in_abnormal_exit = false;
constinit std::atomic<bool> fatal_error_started = false;
constinit std::atomic<bool> exit_throws = false;
constinit std::atomic<bool> exit_breaks = false;
constinit std::atomic<bool> show_unwinder_info = true;

// Another thread may hold the stream for good, for instance while it writes to a pipe that nobody reads. The stream's
// own buffer is flushed, not the stream: that would flush the stream it is tied to as well, without any bound, and
// could throw.
void flush_unless_held(FILE* file, std::ostream& stream) {
    if (main_lock_unless_held(file)) {
        const MAIN_WRITE_DEADLINE deadline;  // nor may a reader that has stopped
        if (std::streambuf* buffer = stream.rdbuf()) {
            buffer->pubsync();
        }
        std::fflush(file);
        funlockfile(file);
    }
}

}  // namespace

void err_report_internal_error(const char* message, const char* sub_system, const char* file, int line) {
    if (const ERR_REPORT_FUNC report = report_func) {
        report(message, sub_system, file, line);
    } else {
        std::fprintf(stderr, "Internal Error: Sub-system: %s, File: %s, Line: %d\n%s\n", sub_system, file, line,
                     message);
    }
    err_ie_abort_or_exit(message);
}

void err_report_internal_error_varg(const char* sub_system, const char* file, int line, const char* format, ...) {
    char message[FORMATTED_MESSAGE_SIZE] = "";
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    if (exit_throws) {
        // The thrown pointer must outlive this frame. A thread-local array would do, but the loader has too little
        // static thread storage for a library that is loaded by name.
        thread_local std::string thrown_message;
        thrown_message = message;
        err_report_internal_error(thrown_message.c_str(), sub_system, file, line);
    }
    err_report_internal_error(message, sub_system, file, line);
}

void err_report_fatal_error(const char* message, const char* sub_system, const char* file, int line) {
    err_report_internal_error(message, sub_system, file, line);
}

void err_ie_abort_or_exit(const char* message) {
    if (exit_breaks) {
        err_break_into_debugger_if_attached();
    }
    if (exit_throws) {
        throw const_cast<char*>(message);
    }
    err_set_in_code_exit();
    err_set_in_abnormal_exit();
    err_flush_and_exit(MAIN_FATAL_EXIT_CODE);
}

void err_flush_standard_output() {
    flush_unless_held(stdout, std::cout);
}

void err_flush_and_exit(int exit_code) {
    const ERR_WATCHDOG watchdog;
    err_ignore_write_signals();
    err_flush_standard_output();
    flush_unless_held(stderr, std::cerr);
    main_exit_at_once(exit_code);
}

void err_set_report_func(ERR_REPORT_FUNC func) {
    report_func = func;
}

ERR_REPORT_FATAL_EXCEPTION_FUNC err_set_report_fatal_exception_func(ERR_REPORT_FATAL_EXCEPTION_FUNC func) {
    return report_fatal_exception_func.exchange(func);
}

ERR_REPORT_FATAL_EXCEPTION_FUNC err_get_report_fatal_exception_func() {
    return report_fatal_exception_func;
}

void err_set_format_ie_msg_func(ERR_FORMAT_IE_MSG_FUNC func) {
    format_ie_msg_func = func;
}

void err_set_get_enumerated_msg_func(ERR_GET_ENUMERATED_MSG_FUNC func) {
    get_enumerated_msg_func = func;
}

void err_set_post_enumerated_msg_func(ERR_POST_ENUMERATED_MSG_FUNC func) {
    post_enumerated_msg_func = func;
}

ERR_CUSTOM_INFO_FUNC err_set_custom_info_func(ERR_CUSTOM_INFO_FUNC func) {
    return custom_info_func.exchange(func);
}

BRENVOX_ERROR_MESSAGE err_get_enumerated_msg(MSG_ENUMERATED_POST_MSG message, const char* argument1,
                                             const char* argument2) {
    const ERR_GET_ENUMERATED_MSG_FUNC err_get_enumerated_msg_func = get_enumerated_msg_func;
    ERR_ASSERT(err_get_enumerated_msg_func != nullptr);
    return err_get_enumerated_msg_func(message, argument1, argument2);
}

void err_post_enumerated_msg(MSG_ENUMERATED_POST_MSG message, const char* argument1, const char* argument2) {
    if (const ERR_POST_ENUMERATED_MSG_FUNC post = post_enumerated_msg_func) {
        post(message, argument1, argument2);
    }
}

bool err_has_enumerated_msg_poster() {
    return post_enumerated_msg_func != nullptr;
}

const char* err_get_custom_info() {
    const ERR_CUSTOM_INFO_FUNC get_info = custom_info_func;
    return get_info != nullptr ? get_info() : nullptr;
}

void err_set_in_code_exit() {
    in_code_exit = true;
}

bool err_get_in_code_exit() {
    return in_code_exit || main_process_is_ending();
}

void err_set_in_abnormal_exit() {
    in_abnormal_exit = true;
}

bool err_is_in_abnormal_exit() {
    return in_abnormal_exit;
}

void err_set_in_fatal_error(bool in_fatal_error) {
    fatal_error_started = in_fatal_error;
}

void err_set_throw_exceptions(bool throw_exceptions) {
    exit_throws = throw_exceptions;
}

bool err_throw_exceptions() {
    return exit_throws;
}

void err_set_break_on_unhandled_exceptions(bool should_break) {
    exit_breaks = should_break;
}

bool err_break_on_unhandled_exceptions() {
    return exit_breaks;
}

bool err_set_show_unwinder_info(bool show) {
    return show_unwinder_info.exchange(show);
}

bool err_get_show_unwinder_info() {
    return show_unwinder_info;
}

void err_set_module_fullpath(const std::string& path) {
    // Earlier paths are kept, since another thread may still be reading one.
    static BRENVOX_NO_DESTRUCTOR<std::set<std::string>> recorded_paths;
    constinit static std::mutex mutex;
    const std::lock_guard lock(mutex);
    module_path = recorded_paths->insert(path).first->c_str();
}

const std::string& err_program_path() {
    static const BRENVOX_NO_DESTRUCTOR<std::string> path(thr_get_executable_path());
    return *path;
}

const char* err_get_module_fullpath() {
    const char* path = module_path;
    return path != nullptr ? path : err_program_path().c_str();
}
