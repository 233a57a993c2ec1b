// The Tcl package ::brenvox::gui_settings. Once this library is loaded, "package require" finds it.
// For the interpreter's thread; having no interpreter is an internal error.
#pragma once

#include "jiv/rizi/rizi_export.h"

struct Tcl_Interp;

extern "C" {

// Creates the commands in the process interpreter and returns Tcl's code.
RIZI_EXPORT int rizi_gui_settings_register_tcl();
RIZI_EXPORT void rizi_gui_settings_unregister_tcl();

// The entry points for Tcl's "load" and "unload".
RIZI_EXPORT int Gui_settings_Init(Tcl_Interp* interp);
RIZI_EXPORT int Gui_settings_Unload(Tcl_Interp* interp, int flags);
}
