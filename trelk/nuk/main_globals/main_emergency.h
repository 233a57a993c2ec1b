// Last steps of a failing process, which must not wait for a lock that the failed code may hold.
#pragma once

#include <cstdio>

#include "trelk/nuk/main_globals/main_globals_export.h"

// Flushes a stream ahead of a fatal report. Gives up, and returns false, when another thread keeps the stream locked
// for a second: that thread may never let go, and the report matters more than the buffered output.
MAIN_GLOBALS_EXPORT bool main_flush_unless_held(FILE* stream);

// Ends the process with exit code 2 and flushes nothing. Safe inside a signal handler.
[[noreturn]] MAIN_GLOBALS_EXPORT void main_exit_at_once();
