#pragma once

#include "trelk/nuk/gen/gen_export.h"

// Breaks into the debugger when the switch dont_catch_all_exceptions is on. Without a debugger a guarded break does
// nothing, while an unguarded one ends the process.
GEN_EXPORT void gen_debug_break(bool guarded);

// True in builds made for release, where diagnostics switch themselves off instead of stopping the process.
GEN_EXPORT bool gen_debug_is_customer_build();

// Writes the text to standard error, but only while a debugger is attached.
GEN_EXPORT void gen_debug_output_string(const char* text);
