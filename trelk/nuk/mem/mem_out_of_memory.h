#pragma once

#include "trelk/nuk/mem/mem_export.h"

using MEM_OUT_OF_MEMORY_HANDLER = void (*)();

// Releases a small reserve, runs the handler (or prints one line to standard error) and exits with code 1.
// Only the first thread to get here does so; others wait for the end of the process.
extern "C" [[noreturn]] MEM_EXPORT void mem_out_of_memory();

// Stores the handler, which may be null, and makes every refused `new` (and, on tcmalloc, every refused `malloc`)
// call mem_out_of_memory. Starting a framework thread does the latter too, so bound a size before allocating it.
MEM_EXPORT void mem_set_out_of_memory_handler(MEM_OUT_OF_MEMORY_HANDLER handler);
