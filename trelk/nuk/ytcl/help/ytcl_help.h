// The "help" command and what it shows. For the interpreter's thread only. Null texts count as empty.
#pragma once

#include <tcl.h>

#include <list>
#include <string>

#include "trelk/nuk/ytcl/ytcl_export.h"

YTCL_EXPORT int ytcl_help_cmd(ClientData client_data, Tcl_Interp* interp, int argc, const char* argv[]);

// Makes the result the help of the command, or else of the package, or else the table of packages. With TCL_ERROR the
// result tells that there is no such help.
YTCL_EXPORT int ytcl_show_help(Tcl_Interp* interp, const char* package, const char* command, const char* version);

// Appends the long names of the packages that have help: the loaded ones, then the others that this program offers.
// The package `first`, if among them, is moved to the front. Resets the interpreter's result.
YTCL_EXPORT void ytcl_list_available_packages(Tcl_Interp* interp, const char* first, std::list<std::string>* out);
