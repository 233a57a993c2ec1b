// Texts for the user: they go into an interpreter's result, or to the console on a thread that has no interpreter.
// A null `interp` stands for the process interpreter, which is created if need be. Texts may have any length.
#pragma once

#include <tcl.h>

#include "trelk/nuk/ytcl/ytcl_export.h"

// Appends a line to the process interpreter's result, or writes it to standard output.
YTCL_EXPORT void ytcl_print_msg_impl(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the result by a line, or writes it to standard error. Returning TCL_ERROR is up to the caller.
YTCL_EXPORT void ytcl_error_msg_impl(Tcl_Interp* interp, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Appends the text to the result, or replaces the result by it. Having no interpreter is an internal error.
YTCL_EXPORT void ytcl_tcl_output(Tcl_Interp* interp, const char* text, bool append);
