// Internal errors: failed consistency checks, which end the process with exit code 2.
//
// A library defines its own one-line macros over these, with its tag filled in:
//
//     #define FIO_CHECK(condition) ERR_CHECK_TAGGED_TEXT("FIO", condition, #condition)
#pragma once

#include "trelk/nuk/err/err_export.h"

// Hands the report to the installed report function, or prints it on standard error, then calls err_ie_abort_or_exit.
// Any thread may call it.
[[noreturn]] ERR_EXPORT void err_report_internal_error(const char* message, const char* sub_system, const char* file,
                                                       int line);

// The same with a printf format. The message is cut to 4095 characters; a thrown one lasts until the thread's next
// call.
[[noreturn]] ERR_EXPORT void err_report_internal_error_varg(const char* sub_system, const char* file, int line,
                                                            const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Another name for err_report_internal_error.
[[noreturn]] ERR_EXPORT void err_report_fatal_error(const char* message, const char* sub_system, const char* file,
                                                    int line);

// Reports the text, a C string, as an internal error at this file and line.
#define ERR_FAIL_TAGGED(tag, text) ::err_report_internal_error(text, tag, __FILE__, __LINE__)

// Reports the text unless the condition holds. The condition is evaluated once, in every kind of build.
#define ERR_CHECK_TAGGED_TEXT(tag, condition, text) ((condition) ? void(0) : ERR_FAIL_TAGGED(tag, text))

// Reports the condition's own text unless it holds. Macros in it, such as NULL, are expanded on their way through a
// wrapping macro; a wrapper that must keep them passes #condition to ERR_CHECK_TAGGED_TEXT instead.
#define ERR_CHECK_TAGGED(tag, condition) ERR_CHECK_TAGGED_TEXT(tag, condition, #condition)
