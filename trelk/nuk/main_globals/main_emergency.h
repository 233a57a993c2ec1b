// Last steps of a failing process, which must not wait for a lock that the failed code may hold.
#pragma once

#include <cstdio>

#include "trelk/nuk/main_globals/main_globals.h"
#include "trelk/nuk/main_globals/main_globals_export.h"

// Flushes a stream ahead of a fatal report. Gives up, and returns false, when another thread keeps the stream locked
// for a second: that thread may never let go, and the report matters more than the buffered output.
MAIN_GLOBALS_EXPORT bool main_flush_unless_held(FILE* stream);

// Takes the stream's lock as main_flush_unless_held does, for a caller that has more to flush under it; it releases
// the lock with funlockfile. A stream given up once is given up at once from then on, so that a fatal road that
// flushes several times waits only once.
MAIN_GLOBALS_EXPORT bool main_lock_unless_held(FILE* stream);

// Ends the process, with exit code 2 unless told otherwise, and flushes nothing: runs no exit handler and destroys no
// static object. Safe inside a signal handler. Every path of the framework that ends a process without the standard's
// exit ends it here, after flushing what it wants flushed itself.
[[noreturn]] MAIN_GLOBALS_EXPORT void main_exit_at_once(int exit_code = MAIN_FATAL_EXIT_CODE);
