#include "trelk/nuk/msg/crash/msg_internal_error.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>

#include "trelk/h/gen_format_guard.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"
#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/err/err_service_request.h"
#include "trelk/nuk/err/err_watchdog.h"
#include "trelk/nuk/gen/gen_process.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/msg/crash/internal/msg_ie_context.h"
#include "trelk/nuk/msg/crash/internal/msg_report_files.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/thr/thr_thread.h"
#include "trelk/nuk/ver/ver_build.h"
#include "trelk/nuk/xml/xml_writer.h"

namespace {

constexpr size_t MAX_FIELD_LENGTH = 10000;
constexpr size_t FORMATTED_TEXT_SIZE = 4096;

constinit std::atomic<bool> s_internal_error = false;
constinit std::atomic<bool> g_suppress_stack_trace = false;
constinit std::atomic<bool> g_show_unwinder = true;
constinit std::atomic<bool> g_notify = false;
constinit std::atomic<MSG_INTERNAL_ERROR::HANDLER> g_custom_handler = nullptr;
constinit std::atomic<int (*)()> g_count_threads = nullptr;

const char* or_empty(const char* text) {
    return text != nullptr ? text : "";
}

// Lets one thread report at a time, and ends the process when a report fails in its turn.
class REPORT_GUARD {
public:
    explicit REPORT_GUARD(const char* text) {
        s_internal_error = true;
        if (s_this_thread_reports) {
            std::fprintf(stderr, "Internal Error: %s\n", or_empty(text));
            err_ie_abort_or_exit(text);
        }
        s_this_thread_reports = true;
        m_has_turn = wait_for_turn();
    }

    // Reached only when the ordered exit, or a custom handler, throws.
    ~REPORT_GUARD() {
        s_this_thread_reports = false;
        if (m_has_turn) {
            s_turn_is_taken = false;
        }
    }

    REPORT_GUARD(const REPORT_GUARD&) = delete;
    REPORT_GUARD& operator=(const REPORT_GUARD&) = delete;

private:
    static constexpr uint32_t WAIT_LIMIT_MS = 20'000;
    static constexpr uint32_t POLL_INTERVAL_MS = 10;

    // Polls, which a signal handler may do. The wait is bounded because the first report may need this very thread to
    // show its dialog.
    static bool wait_for_turn() {
        for (uint32_t waited = 0; waited < WAIT_LIMIT_MS; waited += POLL_INTERVAL_MS) {
            if (!s_turn_is_taken.exchange(true)) {
                return true;
            }
            thr_msleep(POLL_INTERVAL_MS);
        }
        return false;
    }

    static inline constinit std::atomic<bool> s_turn_is_taken = false;
    static inline constinit thread_local bool s_this_thread_reports = false;

    bool m_has_turn = false;
};

// Cut between characters, so that the report files do not end a field with half of one.
std::string field(const char* text) {
    return std::string(
        err_utf8_prefix({or_empty(text), strnlen(or_empty(text), MAX_FIELD_LENGTH + 1)}, MAX_FIELD_LENGTH));
}

// With forward slashes, and without the part that tells where the sources were built.
std::string normalized_source_file(const char* file) {
    std::string path = or_empty(file);
    std::ranges::replace(path, '\\', '/');
    const size_t root = path.find("/brenvox/");
    return std::string(
        err_utf8_prefix(std::string_view(path).substr(root != std::string::npos ? root : 0), MAX_FIELD_LENGTH));
}

std::string processors_line() {
    const auto count_threads = g_count_threads.load();
    const int processors = count_threads != nullptr ? count_threads() : 0;
    return processors > 1 ? "\nProcessors in use: " + std::to_string(processors) : "";
}

void fill_context(MSG_IE_CONTEXT& context, const char* text, const char* sub_system, const char* file, int line,
                  bool user_visible) {
    context.user_visible = user_visible || cfg_is_on("msg_ie_always_user_visible", false);
    context.text = field(text);
    context.sub_system = field(sub_system);
    context.source_file = normalized_source_file(file);
    context.line = line;
    context.custom_info = field(err_get_custom_info());
    context.processors_line = processors_line();
}

std::string trace_section(const MSG_CALL_STACK& stack, const char* text_without_stack) {
    if (stack.depth() <= 0) {
        return text_without_stack;
    }
    const std::string unwinder =
        g_show_unwinder ? gen_format_guard("\nUnwinder: %s\nStack depth: %d", stack.unwinder_name(), stack.depth())
                        : "";
    return unwinder + "\nStack Trace:\n" + stack.display_text() + "End-trace\n";
}

// Only the public entry points may call this, directly: the trace leaves out its frame and theirs.
[[noreturn, gnu::noipa]] void report_error(const char* text, const char* sub_system, const char* file, int line,
                                           bool user_visible) {
    constexpr int OWN_FRAMES = 2;
    const REPORT_GUARD guard(text);
    MSG_IE_CONTEXT context;
    if (!g_suppress_stack_trace) {
        context.stack.capture(nullptr, OWN_FRAMES);
    }

    if (const MSG_INTERNAL_ERROR::HANDLER handler = g_custom_handler) {
        const MSG_CALL_STACK& stack = context.stack;
        handler(text, sub_system, file, line, stack.unwinder_name(), stack.depth(), stack.display_text().c_str());
        err_ie_abort_or_exit(text);
    }

    err_set_in_fatal_error(true);
    fill_context(context, text, sub_system, file, line, user_visible);
    context.report_text =
        gen_format_guard("Internal Error: Sub-system: %s, File: %s, Line: %d\n%s%s%s", context.sub_system,
                         context.source_file, line, context.text, context.custom_info, context.processors_line) +
        trace_section(context.stack, "");
    msg_ie_show(context);
    msg_ie_write_files(context, g_notify);
    msg_ie_prepare_exit(context);
    err_ie_abort_or_exit(text);
}

}  // namespace

void msg_ie_prepare() {
    g_show_unwinder = cfg_is_on("msg_ie_show_unwinder_info", !ver_is_release_branch());
    err_set_show_unwinder_info(g_show_unwinder);
    g_suppress_stack_trace = cfg_is_on("msg_suppress_ie_stack_trace", false);
    MSG_CALL_STACK::prepare();
}

[[gnu::noipa]] void MSG_INTERNAL_ERROR::report(const char* text, const char* sub_system, const char* file, int line) {
    report_error(text, sub_system, file, line, true);
}

[[gnu::noipa]] void MSG_INTERNAL_ERROR::report_quiet(const char* text, const char* sub_system, const char* file,
                                                     int line) {
    report_error(text, sub_system, file, line, false);
}

void MSG_INTERNAL_ERROR::report_varg(const char* sub_system, const char* file, int line, const char* format, ...) {
    thread_local std::string text;  // outlives this call, because the ordered exit may throw a pointer to it
    char buffer[FORMATTED_TEXT_SIZE] = "";
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    text = buffer;
    report_error(text.c_str(), sub_system, file, line, true);
}

[[gnu::noipa]] void MSG_INTERNAL_ERROR::report_fatal(const char* text, void* context, bool show) {
    const REPORT_GUARD guard(text);
    std::optional<ERR_WATCHDOG> watchdog(std::in_place);
    err_set_in_fatal_error(true);
    MSG_IE_CONTEXT report;
    report.stack.capture(context, 1);
    fill_context(report, text, nullptr, nullptr, 0, show);
    report.report_text = gen_format_guard("\n%s%s\nModule: %s%s", MSG_FATAL_ERROR_PREFIX, report.text,
                                          gen_get_executable_filename(), report.processors_line) +
                         trace_section(report.stack, "\nCould not obtain stack trace\n");

    // A dialog stays open for as long as its user likes.
    if (report.user_visible && gen_get_is_qt()) {
        watchdog.reset();
    }
    msg_ie_show(report);
    watchdog.emplace();
    msg_ie_write_files(report, g_notify);
    msg_ie_prepare_exit(report);
    err_ie_abort_or_exit(text);
}

[[gnu::noipa]] void MSG_INTERNAL_ERROR::print_stack_trace(const char* description, const char* module, const char* file,
                                                          int line) {
    MSG_CALL_STACK stack;
    stack.capture(nullptr, 1);
    std::printf("Stack Trace:\nDescription: %s\nModule: %s\nFile: %s\nLine: %d\n%s\n", or_empty(description),
                or_empty(module), or_empty(file), line, stack.display_text().c_str());
}

void MSG_INTERNAL_ERROR::set_custom_ie_handler(HANDLER handler) {
    g_custom_handler = handler;
}

void MSG_INTERNAL_ERROR::set_num_threads_callback(int (*callback)()) {
    g_count_threads = callback;
}

void MSG_INTERNAL_ERROR::set_suppress_ie_stack_trace(bool suppress) {
    g_suppress_stack_trace = suppress;
}

bool MSG_INTERNAL_ERROR::get_suppress_ie_stack_trace() {
    return g_suppress_stack_trace;
}

void MSG_INTERNAL_ERROR::set_cloud_notifications_flags() {
    if (cfg_user_ini_is_on(CLOUD_SEND_END_FLOW_NOTIFICATIONS, false) && !cfg_is_on("notify_dont_post_ie")) {
        g_notify = true;
    }
}

bool MSG_INTERNAL_ERROR::get_internal_error() {
    return s_internal_error;
}

[[gnu::noipa]] int msg_ie_get_call_stack(void* context) {
    MSG_CALL_STACK stack;
    stack.capture(context, 1);
    return stack.depth();
}

void msg_encode_xml_entities(std::string* string_to_encode) {
    MSG_CHECK(string_to_encode != 0);
    std::ostringstream encoded;
    xml_escape(encoded, *string_to_encode);
    *string_to_encode = std::move(encoded).str();
}
