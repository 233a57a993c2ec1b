// The process interpreter: one Tcl interpreter that every library of a program shares.
//
//     Tcl_Interp* interp = ytcl_get_interpreter();
//     ytcl_tcl_eval(interp, "help", false);
//
// It belongs to the main thread; other threads reach it through ytcl_queue.h. With the INI switch
// "ytcl_allow_access_to_interpreter_from_other_threads" any thread may get it, and callers must take turns.
#pragma once

#include <tcl.h>

#include "trelk/nuk/ytcl/ytcl_export.h"

// Count the uses of the library, which holds one itself while it is loaded. The end of the last use deletes the process
// interpreter and forgets the registered command tables and package records.
YTCL_EXPORT void ytcl_exe_init();
YTCL_EXPORT void ytcl_exe_fini();

// Creates the interpreter on first use and sets it up: the array brenvox, the registered commands, the installation's
// packages and the program's start-up script. Null on a thread that may not use it. The library owns it.
YTCL_EXPORT Tcl_Interp* ytcl_get_interpreter();

// Whether the process interpreter exists. Always false off the main thread.
YTCL_EXPORT bool ytcl_is_interpreter_initialized();

// A private interpreter, without the framework's commands and variables. The caller owns it.
YTCL_EXPORT Tcl_Interp* ytcl_create_interpreter();

// Deletes an interpreter unless it is null or deleted already. The process interpreter stays addressable afterwards,
// but evaluates nothing more.
YTCL_EXPORT void ytcl_destroy_interpreter(Tcl_Interp* interp);

// Starts Tcl itself, once, as making an interpreter does. Code that has no interpreter calls this before it parses
// numbers with Tcl. Any thread may call it.
YTCL_EXPORT void ytcl_start_tcl();
