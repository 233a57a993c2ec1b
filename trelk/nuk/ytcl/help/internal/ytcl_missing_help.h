// Make the interpreter's result say that there is no help for a name, or for that version of it when one is given.
#pragma once

#include <tcl.h>

void ytcl_report_no_command_help(Tcl_Interp* interp, const char* command, const char* version);
void ytcl_report_no_package_help(Tcl_Interp* interp, const char* package, const char* version);
