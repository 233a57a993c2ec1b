// What scripts and the program that runs them tell each other. Any thread may call these.
#pragma once

#include "trelk/nuk/ytcl/ytcl_export.h"

// The exit code that a script has asked for. Unsetting withdraws the request but keeps the number.
YTCL_EXPORT void ytcl_set_exit_code(int exit_code);
YTCL_EXPORT void ytcl_unset_exit_code();
YTCL_EXPORT int ytcl_get_exit_code();
YTCL_EXPORT bool ytcl_is_using_a_custom_exit_code();

// Whether the process serves as a shell for a parent process.
YTCL_EXPORT void ytcl_set_ipc_sh_mode(bool on);
YTCL_EXPORT bool ytcl_is_ipc_sh_mode();

// Writes a line to standard output and flushes it, whatever the mode.
YTCL_EXPORT void ytcl_ipc_sh_echo_impl(const char* format, ...) __attribute__((format(printf, 1, 2)));
