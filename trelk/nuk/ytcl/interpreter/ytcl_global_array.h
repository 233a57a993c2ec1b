// The global Tcl array "brenvox", which tells scripts the facts of the process.
//
// The library keeps a copy of what is set through these functions and answers from that copy, so it does not see what a
// script writes into the array directly. For the interpreter's thread only; no pointer may be null.
#pragma once

#include <tcl.h>

#include <string>

#include "trelk/nuk/ytcl/ytcl_export.h"

inline constexpr char YTCL_NAMEOFEXECUTABLE_KEY[] = "nameofexecutable";

YTCL_EXPORT void ytcl_add_to_global_brenvox_variable(Tcl_Interp* interp, const char* key, const char* value);

// Appends the value as one list element.
YTCL_EXPORT void ytcl_append_to_global_brenvox_variable(Tcl_Interp* interp, const char* key, const char* value);

// Empty for a key that was never set.
YTCL_EXPORT std::string ytcl_get_global_brenvox_variable_value(const char* key);

// Sets "available_packages" to the known packages that have help, if there are any. Resets the interpreter's result.
YTCL_EXPORT void ytcl_set_available_packages_to_global_brenvox_variable(Tcl_Interp* interp);
