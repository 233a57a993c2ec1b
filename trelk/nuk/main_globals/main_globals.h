// The termination state that all modules of a process share.
#pragma once

#include <atomic>
#include <cstdint>

#include "trelk/nuk/main_globals/main_exception_pointers.h"
#include "trelk/nuk/main_globals/main_globals_export.h"

// The exit code of a process that ends on a fault, a termination request or an internal error.
inline constexpr int MAIN_FATAL_EXIT_CODE = 2;

using MAIN_SEH_CALLBACK = int32_t (*)(EXCEPTION_POINTERS* pointers);
using MAIN_TERMINATOR_CALLBACK = void (*)();

extern "C" {

// The reporters of faults and of std::terminate. While a slot is null the guard prints a fixed line instead.
// Whoever fills one does so by exchange and puts the old value back before it is unloaded.
MAIN_GLOBALS_EXPORT extern std::atomic<MAIN_SEH_CALLBACK> main_seh_callback;
MAIN_GLOBALS_EXPORT extern std::atomic<MAIN_TERMINATOR_CALLBACK> main_terminator_callback;

// Whether modules guard against faults: always.
MAIN_GLOBALS_EXPORT bool main_eh_enabled();

// Whether the calling thread had already begun to terminate the process. With set, it has from now on.
MAIN_GLOBALS_EXPORT bool main_terminate_called(bool set);
}
