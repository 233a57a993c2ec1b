// Starting and stopping the framework. All of it belongs to the main thread.
//
//     int run(int argc, const char** argv);
//     int main(int argc, const char** argv) { return msg_exe_main(argc, argv, run); }
#pragma once

#include "trelk/nuk/msg/msg_export.h"

// True from the first msg_exe_init on. No debug message is posted before.
extern MSG_EXPORT bool msg_initialized;

// Starts the framework as that of a user-interface process. Calls are counted, and only the first does the work.
MSG_EXPORT void msg_exe_init(int argc, const char** argv);

// Matches one msg_exe_init. The last call flushes the default report and stops the framework, which may be started
// again.
MSG_EXPORT void msg_exe_fini();

// Runs a console program's main function between start and stop, and returns its result. A BRENVOX_EXCEPTION or
// DDM_EXCEPTION that escapes from it, or from any thread of the framework, is posted as an error and gives the
// result 2. At most once per process.
MSG_EXPORT int msg_exe_main(int argc, const char** argv, int (*main_function)(int, const char**));

// The stack size, in bytes, of threads that are started without one of their own.
MSG_EXPORT void msg_set_stack_size(int size);

// From now on a refused allocation tells the user, writes "serv_req_info.txt" and ends the process with exit code 5.
// Loading the library calls it.
MSG_EXPORT void msg_initialize_out_of_memory_handler();
