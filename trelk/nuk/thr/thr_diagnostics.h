// The hooks through which higher libraries take over this library's reports and debug lines, and a few process-level
// handlers. The setters are meant for start-up and shutdown code.
#pragma once

#include <cstdarg>

#include "trelk/nuk/thr/thr_export.h"

using THR_REPORT_FUNC = void (*)(const char* message, const char* sub_system, const char* file, int line);
using THR_DEBUG_FUNC = void (*)(const char* sub_system, const char* format, va_list arguments);
using THR_HANDLER_FUNC = void (*)();

extern "C" {

// Receives internal errors and operating-system failures; null restores the default, which prints to standard error
// and exits with code -1. When the function returns, an internal error still ends the process, while the operation
// that met an operating-system failure carries on.
THR_EXPORT void thr_set_report_func(THR_REPORT_FUNC report);

// Receives the debug lines; null restores the default, which prints them to standard output if any call of this
// function has ever passed a non-zero `on`.
THR_EXPORT void thr_set_debug_func(THR_DEBUG_FUNC debug, int on);

// Stops an attached debugger. Without one the process ends with a breakpoint report.
THR_EXPORT void thr_debug_break();

// Installs the process's allocation-failure handler and returns the previous one.
THR_EXPORT THR_HANDLER_FUNC thr_set_new_handler(THR_HANDLER_FUNC handler);

// Installs the terminate handler of the calling thread alone and returns the previous one.
THR_EXPORT THR_HANDLER_FUNC thr_set_terminate_handler(THR_HANDLER_FUNC handler);
}
