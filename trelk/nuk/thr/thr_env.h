// Changes the process's environment. As with the C library's own calls, no other thread may read it meanwhile.
#pragma once

#include "trelk/nuk/thr/thr_export.h"

// Both return 0, or -1 on failure. A null name is an internal error.
extern "C" {

// A null or empty value removes the variable.
THR_EXPORT int thr_setenv(const char* name, const char* value);

// Puts `value` at the front of a ':'-separated list such as PATH. A null value fails.
THR_EXPORT int thr_prepend_env(const char* name, const char* value);
}
