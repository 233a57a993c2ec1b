#pragma once

// Aids for hunting uninitialised and dangling memory. They act only in programs that run on tcmalloc. Thread-safe.

#include "trelk/nuk/mem/mem_export.h"

// Fill every new block, or every block being freed, with the pattern's low byte. calloc and realloc are spared.
MEM_EXPORT void mem_set_alloc_pattern(int pattern);
MEM_EXPORT void mem_set_free_pattern(int pattern);
MEM_EXPORT void mem_disable_alloc_patterns();

// Writes a line for each allocation and free to "mem_allocations.log", which is truncated when first opened.
MEM_EXPORT void mem_set_print_allocations_callback_enabled(bool enabled);

// For the calloc and realloc of a program: tcmalloc calls its hooks on blocks whose content those two must keep.
// Applies to the calling thread and returns the previous state.
extern "C" MEM_EXPORT bool mem_set_patterns_suspended(bool suspended);
