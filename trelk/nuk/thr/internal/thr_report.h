// The library's own reports. It lies below the error library and cannot use that one's.
#pragma once

#include <string>

// Reports a broken precondition and ends the process with exit code -1.
[[noreturn]] void thr_report_internal_error(const char* message, const char* file, int line);

// Reports the failure that errno describes; `action` completes "could not ...". A warning goes to the debug channel. A
// failure ends the process, unless an installed report function returns.
void thr_report_os_error(const char* action, const char* call, const char* file, int line, bool warning);

[[gnu::format(printf, 1, 2)]] void thr_debug_print(const char* format, ...);

// The system's text for an errno value, or `fallback` when it has none.
std::string thr_get_os_error_text(int error, const char* fallback);

#define THR_CHECK_TEXT(condition, text) ((condition) ? void(0) : thr_report_internal_error(text, __FILE__, __LINE__))
#define THR_CHECK(condition) THR_CHECK_TEXT(condition, #condition)

#define THR_OS_FAILURE(action, call) thr_report_os_error(action, call, __FILE__, __LINE__, false)
