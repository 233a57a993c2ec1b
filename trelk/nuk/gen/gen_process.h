#pragma once

#include <string>

#include "trelk/nuk/gen/gen_export.h"

// Prepares a framework program: publishes the installation as BRENVOX_ROOTDIR and BRENVOX_BINDIR, puts its program
// directories in front of PATH and tells the lower libraries where it lies. Call it once, before starting threads
// (msg_exe_init does). The arguments are not read.
GEN_EXPORT void gen_exe_init(int argc, const char** argv);
GEN_EXPORT void gen_exe_fini();

// Facts about the process that higher libraries record for each other. All start false; any thread may use them.

// A Qt application object exists.
GEN_EXPORT void gen_set_is_qt(bool is_qt);
GEN_EXPORT bool gen_get_is_qt();

// The process has a user interface.
GEN_EXPORT void gen_set_is_ui_process(bool is_ui_process);
GEN_EXPORT bool gen_get_is_ui_process();

// The framework was loaded into a Tcl interpreter as a package.
GEN_EXPORT void gen_set_ytcl_load(bool is_ytcl_load);
GEN_EXPORT bool gen_is_ytcl_load();

// The process runs unit tests. This cannot be switched off again.
GEN_EXPORT void gen_set_utst_mode();
GEN_EXPORT bool gen_is_utst_mode();

// Whether the running module is one of the product's own programs.
GEN_EXPORT bool gen_get_is_brenvox_exe();

// The command line, kept for reports. Set it (not null) during start-up; it is empty until then.
GEN_EXPORT void gen_set_command_line(const char* command_line);
GEN_EXPORT std::string gen_get_command_line();
