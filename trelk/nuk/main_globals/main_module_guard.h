// The guard that turns a fault or a call of std::terminate, on any thread, into one report and exit code 2.
//
// Its code lives here, in a library that is never unloaded; every other module only calls module_guard_process_init
// before its own static initialisers.
#pragma once

#include "trelk/nuk/main_globals/main_globals.h"

// Installs the fault and terminate handlers, once, and prepares the calling thread.
MAIN_GLOBALS_EXPORT void module_guard_process_init();

// Gives the calling thread, unless it has one, the spare stack on which a stack overflow is reported. The stack is
// freed when the thread ends. Threads get it unasked in a program that links this library directly.
MAIN_GLOBALS_EXPORT void module_guard_thread_init();

// Makes std::terminate call the handler on the calling thread only; null restores the guard's own.
// Returns the handler that was in force, never null.
MAIN_GLOBALS_EXPORT MAIN_TERMINATOR_CALLBACK
module_guard_set_thread_terminate_handler(MAIN_TERMINATOR_CALLBACK handler);
