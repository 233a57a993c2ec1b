// Tk, loaded when a program asks for it.
#pragma once

#include <tcl.h>

#include "trelk/nuk/ytcl/ytcl_export.h"

// Starts Tk in the interpreter with its main window hidden; a null name gives "Brenvox_tk". When Tk cannot start, for
// want of a display say, the answer is false and Tk's reason is the interpreter's result.
// Only the first call with an interpreter tries; later ones repeat its answer, and its reason too. A missing Tk library
// is an internal error.
YTCL_EXPORT bool ytcl_init_tk_window(Tcl_Interp* interp, const char* window_name);
