// What the parts of the library know about the process interpreter and its life.
#pragma once

#include <tcl.h>

bool ytcl_is_main_thread();

// False once the last use has ended.
bool ytcl_is_in_use();

// The process interpreter as it is: null before its creation, and no matter which thread asks.
Tcl_Interp* ytcl_peek_interpreter();

// Turns a fresh interpreter, which ytcl_get_interpreter already gives out, into the process interpreter.
void ytcl_setup_interpreter(Tcl_Interp* interp);

// The first step of that.
void ytcl_init_global_brenvox_array(Tcl_Interp* interp);

// Empties the capture buffer and gives it all its room back.
void ytcl_reset_capture_buffer();
