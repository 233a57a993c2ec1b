#pragma once

// What the memory manager needs from the operating system.
// Unless it says otherwise, a function here neither allocates nor takes the loader's lock, so hooks may call it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct MEM_PROCESS_COUNTERS {
    std::uint64_t virtual_used = 0;
    std::uint64_t peak_virtual_used = 0;
    std::uint64_t working_set = 0;
    std::uint64_t peak_working_set = 0;
};

struct MEM_SYSTEM_COUNTERS {
    std::uint64_t page_file_in_use = 0;
    std::uint64_t physical_in_use = 0;
};

// This process when no id is given. Empty, with errno set, on failure.
std::optional<MEM_PROCESS_COUNTERS> mem_read_process_counters(std::optional<int> process_id = std::nullopt);
std::uint64_t mem_read_page_fault_count();

// All 0 on failure.
MEM_SYSTEM_COUNTERS mem_read_system_counters();

// Pages that the allocator knows nothing of. Null on failure.
void* mem_map_pages(std::size_t size);
void mem_unmap_pages(void* pages, std::size_t size);

// The usable size of a block from malloc.
std::size_t mem_heap_block_size(void* block);

// Writes whole lines in one write, after what the C library's stream holds, so that they keep their place among the
// program's own lines and are never torn by them. Neither allocates nor waits for long: when another thread keeps
// the stream locked, the lines go out without it.
void mem_write_to_standard_output(std::string_view text);

// An entry point of tcmalloc_minimal; null when the process has not loaded it. Not for hooks.
void* mem_find_tcmalloc_entry(const char* name);

// Empty on failure. Not for hooks.
std::string mem_executable_stem();
