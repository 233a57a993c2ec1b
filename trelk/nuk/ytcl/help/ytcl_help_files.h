// The help texts of packages and commands, read from the installation at every request; docs/nuk_ytcl.md has the
// markup. A missing file gives an empty text. For the interpreter's thread only.
#pragma once

#include <tcl.h>

#include <iosfwd>
#include <string>

#include "trelk/nuk/ytcl/ytcl_export.h"

enum YTCL_DISPLAY_MODE_ENUM : int {
    YTCL_DISPLAY_ARGUMENT_HELP = 0,  // one argument's block
    YTCL_DISPLAY_LONG_HELP = 1,      // all but the argument blocks and the quick usage
    YTCL_DISPLAY_HELP = 2,           // all but the argument blocks and the long help
    YTCL_DISPLAY_USAGE = 3,
    YTCL_DISPLAY_QUICK_USAGE = 4,
};

// A command's help for the package's current version, or for the greatest one while it is not loaded. It is returned
// with `to_string`, and otherwise appended to the process interpreter's result. Only argument help reads `argument`.
YTCL_EXPORT std::string ytcl_display_tcl_command_help(const char* package, const char* command, const char* argument,
                                                      YTCL_DISPLAY_MODE_ENUM mode, bool to_string);

// Returns the package's help and, unless `quiet`, appends it to the process interpreter's result too.
YTCL_EXPORT std::string ytcl_get_package_help(const char* package, bool quiet);

// Whether the package is installed and known to the interpreter (null: the process interpreter), whose result may be
// reset. `loaded` learns whether it is present.
YTCL_EXPORT bool ytcl_package_exists(Tcl_Interp* interp, const char* package, bool* loaded = nullptr);

// The file with the help of the package or, given a command, of its commands. Empty for a name that holds a slash.
YTCL_EXPORT std::string ytcl_get_help_file_name(const char* package, const char* command);

// Reads a line of any length, without its LF or CRLF. False when there is none; a last line without a line feed is
// read, and leaves the stream at its end.
YTCL_EXPORT bool ytcl_read_whole_line(std::istream& in, std::string* line);
