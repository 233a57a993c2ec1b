// The entry points of the library's own Tcl packages, ::brenvox::misc and ::brenvox::help.
//
// Their commands are described once, in commands/data/. From there the build derives the argument definitions and
// installs the packages' .pkg_info, .tcl, .hlp and .exe_info files and their completion data.
#pragma once

#include <tcl.h>

#include "trelk/nuk/ytcl/ytcl_export.h"

extern "C" {

// For Tcl's load command. Each fills the process interpreter, whichever one is passed, and makes the other package
// known as a static one. Unloading undoes nothing.
YTCL_EXPORT int Misc_Init(Tcl_Interp* interp);
YTCL_EXPORT int Misc_Unload(Tcl_Interp* interp, int flags);
YTCL_EXPORT int Help_Init(Tcl_Interp* interp);
YTCL_EXPORT int Help_Unload(Tcl_Interp* interp, int flags);

// Create the package's commands in the process interpreter, provide the package and return a Tcl code.
YTCL_EXPORT int ytcl_misc_register_tcl();
YTCL_EXPORT int ytcl_help_register_tcl();

// The two packages stay for good: these do nothing.
YTCL_EXPORT void ytcl_misc_unregister_tcl();
YTCL_EXPORT void ytcl_help_unregister_tcl();
}
