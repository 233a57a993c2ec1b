#pragma once

// INI queries under plain C names, for callers that cannot link this library. Thread-safe.

#include <string>

#include "trelk/nuk/cfg_ini/cfg_ini_export.h"

extern "C" {

// As cfg_is_on, cfg_get_int_value and cfg_get_value. A null `out` makes the call do nothing; a null name names no
// variable and gives the default, or the empty text.
CFG_INI_EXPORT bool cfg_dyn_is_on(const char* name, bool default_value);
CFG_INI_EXPORT void cfg_dyn_get_int_value(const char* name, int* out, int default_value);
CFG_INI_EXPORT void cfg_dyn_get_value(const char* name, std::string* out);

// Copies the text of the variable args[0], with its terminator, into `buffer` and returns 0. When it does not fit,
// copies nothing and returns its length. Returns -1 for an empty or null name. The first argument is ignored.
CFG_INI_EXPORT int cfg_ini_get_value_for_throv(void*, const char** args, char* buffer, unsigned size);
}
