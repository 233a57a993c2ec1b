// Which programs offer a package, as its "<package>.exe_info" file tells. For the interpreter's thread only.
#pragma once

#include <tcl.h>

#include <list>
#include <string>

#include "trelk/nuk/ytcl/ytcl_export.h"

// Gives the file's executables and tells whether it lists the command and the running program. False when the file
// cannot be read. `this_executable` may be null, and so may `command_found` when there is no command.
YTCL_EXPORT bool ytcl_read_availability_file(const char* path, std::list<std::string>* executables, const char* command,
                                             bool* command_found, bool* this_executable);

YTCL_EXPORT bool ytcl_is_package_for_this_executable(const char* package);

// Explain in the interpreter's result why there is no help for a name: it belongs to other programs, or its package is
// not loaded. False, with the result untouched, when no file knows the name. The version may be null.
YTCL_EXPORT bool ytcl_diagnose_command(Tcl_Interp* interp, const char* command, const char* version);
YTCL_EXPORT bool ytcl_diagnose_package(Tcl_Interp* interp, const char* package, const char* version);
