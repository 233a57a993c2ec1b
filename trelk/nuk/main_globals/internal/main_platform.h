// What the guard needs of the operating system.
#pragma once

#include "trelk/nuk/main_globals/main_globals.h"

// From now on every fault is handed to the reporter. Unless that returns MAIN_CONTINUE_EXECUTION, the process ends.
void main_catch_faults(MAIN_SEH_CALLBACK reporter);

// Gives the calling thread a stack for fault handlers, unless it has one that is large enough.
void main_provide_fault_stack();

// Has the calling thread tell, as its thread-local objects are destroyed, whether exit() destroys them. It is the first
// thing exit() does, on whichever thread calls it, ahead of the exit handlers of a program that has no guard of ours.
void main_watch_thread_end();

// Flushes standard output, writes the text to standard error and ends the process at once.
[[noreturn]] void main_fatal_exit(const char* text);
