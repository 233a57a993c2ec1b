#pragma once

// Tuning of tcmalloc, for programs that run on it. Thread-safe.

#include <cstdint>
#include <string>

#include "trelk/nuk/mem/mem_export.h"

namespace MEM::MALLOC_EXTENSION {

// 1 when the allocator knows the property, 0 when it does not, -1 without tcmalloc.
MEM_EXPORT int get_numeric_property(const char* name, std::uint64_t* value);

MEM_EXPORT void release_free_memory();

// -1.0 without tcmalloc.
MEM_EXPORT double get_memory_release_rate();
MEM_EXPORT void set_memory_release_rate(double rate);

// Posts the text as a debug message of the memory manager.
MEM_EXPORT void print_message(const std::string& text);

}  // namespace MEM::MALLOC_EXTENSION
