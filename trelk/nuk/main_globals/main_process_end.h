// Whether the process has begun to end through exit(), a return from main included. While it ends, static objects are
// destroyed with other threads still running, and these may hold locks that they will never release: a destructor
// that would wait for them asks this first.
#pragma once

#include "trelk/nuk/main_globals/main_globals_export.h"

extern "C" {

// True from the moment the process begins to end: on the thread that calls exit(), before the first exit handler runs
// and the first static object is destroyed, whichever module they belong to. Never true while a library is merely
// unloaded.
MAIN_GLOBALS_EXPORT bool main_process_is_ending();

// Registers an exit handler that says so. Every module calls it, through its guard, once its own static objects are
// built, so that at exit the handler runs before any of them is destroyed. The handler belongs to this library, which
// is never unloaded, so unloading the module does not run it.
MAIN_GLOBALS_EXPORT void main_watch_process_end();
}
