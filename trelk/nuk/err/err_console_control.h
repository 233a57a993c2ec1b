// Ctrl-C and its relatives. The signal only wakes a helper thread, which calls the handlers, so they may lock,
// print and exit. The library's own handler takes the ordered exit on SIGINT.
#pragma once

#include "trelk/nuk/err/err_export.h"

// Returns true when it has dealt with the signal, false to pass it on.
using ERR_CONSOLE_HANDLER = bool (*)(int signal_number);

// Adds a handler for one signal for the rest of the process. Handlers are asked newest first; when all pass, the
// signal gets the treatment that it had before. A signal that is being ignored stays ignored. Thread-safe.
ERR_EXPORT void err_add_console_handler(int signal_number, ERR_CONSOLE_HANDLER handler);

// Where the program has installed a handler of its own for the signal since, puts this library's back in front of it:
// the handlers are asked first, and the program's one is then the treatment that the signal had before.
// Nothing changes for a signal without handlers, or one that the program now ignores. Thread-safe.
ERR_EXPORT void err_reclaim_console_signal(int signal_number);

// For use in a handler: calls the signal handler that the program had installed before this library caught the signal.
// Returns false when there was none.
ERR_EXPORT bool err_call_replaced_signal_handler(int signal_number);
