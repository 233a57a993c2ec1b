// How much of its own stack the calling thread has left, for code that recurses over outside input and would rather
// report too deep a nesting than overflow.
#pragma once

#include <cstddef>
#include <cstdint>

#include "trelk/nuk/main_globals/main_globals_export.h"

// Whether fewer than `reserve` bytes of the calling thread's stack lie below the caller. False when the system does
// not tell where the stack ends. Any thread may call it; each reads its own bounds once, on its first call.
MAIN_GLOBALS_EXPORT bool main_thread_stack_is_low(size_t reserve);

// The address below which fewer than `reserve` bytes of the calling thread's stack are left: code that recurses often
// keeps it and compares a frame's address with it. 0 when the system does not tell where the stack ends.
MAIN_GLOBALS_EXPORT uintptr_t main_thread_stack_limit(size_t reserve);
