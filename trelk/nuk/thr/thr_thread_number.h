// The kernel's number for a thread, as debuggers, /proc and the process tables show it.
#pragma once

#include <cstdint>

#include "trelk/nuk/thr/thr_export.h"

// The calling thread's number, which no other running thread of the machine has; the main thread's is the process id.
// Safe inside a signal handler.
THR_EXPORT int32_t thr_thread_number();
