// State and steps that the library's own files share.
#pragma once

#include <string>

#include "trelk/nuk/err/err_exception.h"

class THR_MUTEX_OBJ;

// A thread-local variable whose first use allocates nothing, as fault handlers and allocator hooks require.
#define ERR_THREAD_LOCAL __attribute__((tls_model("initial-exec"))) constinit thread_local

// Serialises fatal reports and stack captures. Recursive, and never destroyed.
THR_MUTEX_OBJ& err_report_mutex();

// The running program's file; "" when it is unknown. Read once, and never freed.
const std::string& err_program_path();

// True from the library's set-up until it is unloaded.
bool err_is_initialized();

ERR_REPORT_FATAL_EXCEPTION_FUNC err_get_report_fatal_exception_func();
bool err_has_enumerated_msg_poster();

void err_flush_standard_output();

// Flushes the standard streams and ends the process without running any more of its code.
[[noreturn]] void err_flush_and_exit(int exit_code);
