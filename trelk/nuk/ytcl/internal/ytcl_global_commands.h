// The two commands that the process interpreter has before any package is loaded.
#pragma once

#include <tcl.h>

// Stands in for Tcl's "load".
int ytcl_load_cmd(ClientData client_data, Tcl_Interp* interp, int argc, const char* argv[]);

int ytcl_set_dll_loading_cmd(ClientData client_data, Tcl_Interp* interp, int argc, const char* argv[]);

// Tcl's own "load", as it was in the last fresh interpreter. Call its objProc.
const Tcl_CmdInfo& ytcl_get_builtin_load_command();

// The answer of ytcl_is_dynamically_loading from now on.
void ytcl_set_dynamically_loading(bool dynamic);
