// Evaluating Tcl text and reaching variables. For the interpreter's thread; a null interpreter is an internal error.
#pragma once

#include <tcl.h>

#include <string>

#include "trelk/nuk/ytcl/ytcl_export.h"

// Evaluates in the current scope, with the capture buffer emptied first, and returns Tcl's code. The INI switches
// "ytcl_show_commands" and "ytcl_debug_tcl_errors" trace commands and failures as debug messages.
// Build commands that hold outside text with ytcl_make_list.
YTCL_EXPORT int ytcl_tcl_eval(Tcl_Interp* interp, const std::string& command, bool add_to_history);

// A failure is an internal error, or only a debug message while "ytcl_debug_tcl_errors" is on.
YTCL_EXPORT void ytcl_assert_successful_tcl_eval(Tcl_Interp* interp, const std::string& command);

// Sources a script and ignores its outcome.
YTCL_EXPORT void ytcl_load_file(Tcl_Interp* interp, const std::string& path);

// A variable of the current scope, or null. The text is valid until the variable changes.
YTCL_EXPORT const char* ytcl_tcl_get_var(Tcl_Interp* interp, const char* name);

// TCL_ERROR, with the reason as the interpreter's result, when Tcl refuses the assignment.
YTCL_EXPORT int ytcl_tcl_set_var(Tcl_Interp* interp, const char* name, const char* value);

YTCL_EXPORT bool ytcl_tcl_command_exist(Tcl_Interp* interp, const char* name);

// Make the interpreter's result 1 and 0.
YTCL_EXPORT void ytcl_set_command_status_ok(Tcl_Interp* interp);
YTCL_EXPORT void ytcl_set_command_status_error(Tcl_Interp* interp);
