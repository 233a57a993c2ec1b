#include <cstdio>
#include <iostream>

#include "trelk/h/gen_format_guard.h"
#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/err/err_service_request.h"
#include "trelk/nuk/gen/gen_debug.h"
#include "trelk/nuk/msg/crash/internal/msg_ie_context.h"
#include "trelk/nuk/msg/crash/internal/msg_report_files.h"
#include "trelk/nuk/msg/crash/msg_crash_report_manager.h"
#include "trelk/nuk/msg/internal/msg_debug.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/thr/thr_thread.h"
#include "trelk/nuk/tst/tst_main.h"

namespace {

using STEP = void (*)(const MSG_IE_CONTEXT&);

// The process is ending because of an earlier failure, which the remaining steps must still get to tell.
void attempt(STEP step, const MSG_IE_CONTEXT& context) {
    try {
        step(context);
    } catch (...) {
    }
}

void show_report_text(const MSG_IE_CONTEXT& context) {
    if (context.user_visible) {
        msg_get_default_report()->internal_error(context.report_text);
    } else {
        msg_debug("%s", context.report_text.c_str());
    }
    std::cout.flush();
    std::fflush(stdout);
}

void write_service_request(const MSG_IE_CONTEXT& context) {
    if (const std::string directory = msg_report_directory(); !directory.empty()) {
        msg_write_service_request(directory, {{"internal_error.sub_system", "ERR"},
                                              {"internal_error.callstack", context.stack.xml_text()},
                                              {"internal_error.error", MSG_FATAL_ERROR_PREFIX + context.text},
                                              {"internal_error.date", err_service_request_date() + '\n'}});
    }
}

void write_notification(const MSG_IE_CONTEXT& context) {
    if (const std::string directory = msg_report_directory(); !directory.empty()) {
        static_cast<void>(msg_replace_report_file(directory + "cloud_notify_err.txt", context.report_text + '\n'));
    }
}

void write_crash_report(const MSG_IE_CONTEXT& context) {
    const size_t line_break = context.text.find('\n');
    const std::string message = line_break != std::string::npos ? context.text.substr(line_break + 1) : context.text;
    MSG_CRASH_REPORT_MANAGER::get_crash_report_manager()->write_internal_error_json_file(
        message.c_str(), context.source_file.c_str(), std::to_string(context.line).c_str(),
        context.stack.xml_text().c_str(), context.sub_system.c_str());
}

}  // namespace

void msg_ie_show(const MSG_IE_CONTEXT& context) {
    MSG_CRASH_REPORT_MANAGER::get_crash_report_manager()->set_crash_from_ipc(false);
    attempt(show_report_text, context);
}

void msg_ie_write_files(const MSG_IE_CONTEXT& context, bool with_notification) {
    attempt(write_service_request, context);
    if (context.user_visible && with_notification) {
        attempt(write_notification, context);
    }
    if (msg_crash_reporter_is_enabled()) {
        attempt(write_crash_report, context);
    }
}

void msg_ie_prepare_exit(const MSG_IE_CONTEXT& context) {
    const std::string debugger_line =
        gen_format_guard("%s(%d): error: Internal Error: Sub-system - %s:\n%s%s%s", context.source_file, context.line,
                         context.sub_system, context.text, context.custom_info, context.processors_line);
    gen_debug_output_string(debugger_line.c_str());
    err_set_in_abnormal_exit();
    gen_debug_break(true);
    if (thr_thread_self() == THR_THREAD_MAIN_ID) {
        attempt([](const MSG_IE_CONTEXT&) { tst_flush_rout(); }, context);
    }
}
