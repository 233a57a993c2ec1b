#pragma once

#include "trelk/nuk/mem/mem_export.h"

using MEM_OUT_OF_MEMORY_HANDLER = void (*)();

// Releases a small reserve, runs the handler (or prints one line to standard error) and exits with code 1.
// Only the first thread to get here does so; others wait for the end of the process.
extern "C" [[noreturn]] MEM_EXPORT void mem_out_of_memory();

// Stores the handler, which may be null, and makes every refused `new` (and, on tcmalloc, every refused `malloc`)
// call mem_out_of_memory. Starting a framework thread does the latter too, so bound a size before allocating it, or
// allocate it inside a MEM_REFUSALS_THROW_SCOPE.
MEM_EXPORT void mem_set_out_of_memory_handler(MEM_OUT_OF_MEMORY_HANDLER handler);

// While one lives on a thread, a `new` of that thread that the heap refuses throws std::bad_alloc, as the standard's
// own handling does, instead of ending the process (and a refused `malloc` on tcmalloc returns null). For code that
// sizes memory by outside input, such as a file, and reports what does not fit. Direct calls of mem_out_of_memory
// still end the process. Scopes nest.
class MEM_EXPORT MEM_REFUSALS_THROW_SCOPE {
public:
    MEM_REFUSALS_THROW_SCOPE();
    ~MEM_REFUSALS_THROW_SCOPE();

    MEM_REFUSALS_THROW_SCOPE(const MEM_REFUSALS_THROW_SCOPE&) = delete;
    MEM_REFUSALS_THROW_SCOPE& operator=(const MEM_REFUSALS_THROW_SCOPE&) = delete;
};
