// Where the header-only types of trelk/h report a broken precondition. They serve libraries below the error library
// too, so they cannot call it; it installs its report here while it is loaded, and brenvox_check_sys.h asks for it.
#pragma once

#include "trelk/nuk/main_globals/main_globals_export.h"

// Reports a failed condition of the module with the tag, at the file and line, and ends the process. The caller ends
// the process itself should it return.
using MAIN_CHECK_REPORT_FUNC = void (*)(const char* condition, const char* tag, const char* file, int line);

extern "C" {

// Installs the report, or none with null, and returns the one it replaces, which the caller puts back before it is
// unloaded. Any thread may call it.
MAIN_GLOBALS_EXPORT MAIN_CHECK_REPORT_FUNC main_set_check_report_func(MAIN_CHECK_REPORT_FUNC func);

// The installed report, or null.
MAIN_GLOBALS_EXPORT MAIN_CHECK_REPORT_FUNC main_get_check_report_func();
}
