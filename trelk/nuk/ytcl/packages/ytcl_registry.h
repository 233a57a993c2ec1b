// How a library adds commands and packages to the process interpreter:
//
//     YTCL_CALLBACK commands[] = {{greet_cmd, "greet", nullptr}, {}};
//
//     ytcl_begin_package_setup("::brenvox::greeting", "1.0", nullptr, nullptr, false);
//     ytcl_register_callbacks(commands);
//     ytcl_end_package_setup();
//     Tcl_PkgProvideEx(ytcl_get_interpreter(), "::brenvox::greeting", "1.0", nullptr);
//
// Nothing is locked: call these while libraries load, or on the interpreter's thread.
#pragma once

#include <tcl.h>

#include <string>

#include "trelk/nuk/ytcl/ytcl_export.h"

// One command of a table, with one of the two kinds of procedure. A null or empty name ends the table.
// Tables are never copied: they must live as long as the process.
struct YTCL_CALLBACK {
    Tcl_CmdProc* func = nullptr;
    const char* name = nullptr;
    Tcl_ObjCmdProc* obj_func = nullptr;
};

// Gives the process interpreter these commands: at once if it exists, and otherwise when it is created.
YTCL_EXPORT void ytcl_register_callbacks(YTCL_CALLBACK* table);

// Commands created between these two calls belong to the package, whose current version becomes `version` (or "1.0").
// Set-ups do not nest. With `record_library`, ytcl_package_require can later load that version through the functions
// <function_prefix>_unregister_tcl and <function_prefix>_register_tcl of the library.
YTCL_EXPORT void ytcl_begin_package_setup(const char* package, const char* version, const char* library,
                                          const char* function_prefix, bool record_library);
YTCL_EXPORT void ytcl_end_package_setup();

// Creates the commands; a null `interp` is the process interpreter. In a set-up they replace the package's earlier
// ones.
YTCL_EXPORT void ytcl_create_commands(Tcl_Interp* interp, YTCL_CALLBACK* table);

// Deletes the commands from the interpreter, but not from the records.
YTCL_EXPORT void ytcl_delete_commands(Tcl_Interp* interp, YTCL_CALLBACK* table);

// Takes the package that is being set up out of the interpreter, with its commands.
YTCL_EXPORT void ytcl_unregister_package(Tcl_Interp* interp);

// Counts a command that was created by other means to the package that is being set up, if any.
YTCL_EXPORT void ytcl_add_command(const char* name);

// Records a package without commands, by its long name, as loaded in version 1.0. A known package is left alone.
YTCL_EXPORT void ytcl_add_tcl_package(std::string package);

// The short name of the package that last registered the command, or "". Valid until it is registered again.
YTCL_EXPORT const char* ytcl_get_command_package(const char* command);
YTCL_EXPORT void ytcl_set_command_package(const char* package, const char* command);

// "Misc" and "::Brenvox::misc" both give "::brenvox::misc". An empty name stays empty.
YTCL_EXPORT std::string ytcl_get_long_package_name(const char* package);
