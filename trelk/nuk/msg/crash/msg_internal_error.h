// Ending the process after a broken invariant. Most code gets here through the macros of msg_check.h.
#pragma once

#include <string>

#include "trelk/nuk/msg/msg_export.h"

// A report shows the error with its call stack on the default report's display, writes "serv_req_info.txt" into the
// project directory (or else the current one) and ends in err_ie_abort_or_exit, normally with exit code 2. Message
// files and databases are not flushed.
//
// Any thread may report; a second thread waits for the first. A null text counts as an empty one.
class MSG_EXPORT MSG_INTERNAL_ERROR {
public:
    using HANDLER = void (*)(const char* text, const char* sub_system, const char* file, int line,
                             const char* unwinder_name, int stack_depth, const char* stack_trace);

    [[noreturn]] static void report(const char* text, const char* sub_system, const char* file, int line);

    // Posts the report as a debug message instead of showing it, unless the INI switch msg_ie_always_user_visible is
    // on.
    [[noreturn]] static void report_quiet(const char* text, const char* sub_system, const char* file, int line);

    // As report, with a printf format. The text is cut to 4095 characters.
    [[noreturn]] static void report_varg(const char* sub_system, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    // Reports a fatal signal or termination request. The context is the signal's ucontext_t, or null for the caller's
    // own stack; without `show` the report is a quiet one. The process ends even if the report blocks on a lock that
    // the crashed code holds; only the dialog of a GUI program is given all the time it takes.
    [[noreturn]] static void report_fatal(const char* text, void* context, bool show);

    // Prints the caller's stack on standard output, and returns.
    static void print_stack_trace(const char* description, const char* module, const char* file, int line);

    // The handler takes the place of the display and of all files, except for report_fatal. The process still ends
    // when it returns. Null brings the built-in report back.
    static void set_custom_ie_handler(HANDLER handler);

    // The callback tells how many processors are in use; reports mention two or more. May be null.
    static void set_num_threads_callback(int (*callback)());

    // While on, only report_fatal captures a stack. Starts as the INI switch msg_suppress_ie_stack_trace.
    static void set_suppress_ie_stack_trace(bool suppress);
    static bool get_suppress_ie_stack_trace();

    // Makes shown reports also write "cloud_notify_err.txt", if the user's preferences ask for notifications and the
    // INI switch notify_dont_post_ie is off. Never turns that off again.
    static void set_cloud_notifications_flags();

    // Whether a report has begun in this process.
    static bool get_internal_error();
};

// The number of frames, at most 100, that a report would show for a ucontext_t, or for the caller when that is null.
MSG_EXPORT int msg_ie_get_call_stack(void* context);

// Replaces & < > " and ' by their XML entities. The pointer must not be null.
MSG_EXPORT void msg_encode_xml_entities(std::string* string_to_encode);
