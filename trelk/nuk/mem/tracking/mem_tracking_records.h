#pragma once

// What allocation tracking knows about call sites and modules. The look-ups return copies and are thread-safe.

#include <cstdint>
#include <string>

#include "trelk/nuk/mem/mem_export.h"

// "Max" is the most a record ever held, "peak" what it held at the last peak of the whole process.
// Bytes are usable bytes, which may exceed the request.
struct MEMORY_TRACKER_BASE {
    std::int32_t current_blocks = 0;
    std::int32_t max_blocks = 0;
    std::int32_t peak_blocks = 0;
    std::int64_t cumulative_blocks = 0;
    std::int64_t current_bytes = 0;
    std::int64_t max_bytes = 0;
    std::int64_t peak_bytes = 0;
    std::int64_t cumulative_bytes = 0;
    std::int64_t cumulative_requested_bytes = 0;
    std::int64_t cumulative_mismatched_bytes = 0;  // small blocks freed by another thread than allocated them
};

// A place in the code. What is unknown is 0 or empty.
struct MEM_SYMBOL {
    std::uint64_t address = 0;
    std::int32_t line = 0;
    char module[64 + 1] = {};
    char file[256 + 1] = {};
    char function[512 + 1] = {};
};

// One call site. The catch-all record, with the address 0, takes whatever cannot be attributed, frees of blocks
// older than tracking included, so its counters may be negative.
struct MEM_ADDRESS_TRACKER : MEMORY_TRACKER_BASE, MEM_SYMBOL {
    MEMORY_TRACKER_BASE* module_tracker = nullptr;  // the tracker's own; do not follow it from a copy
    bool skip = false;                              // the address is passed over in the search for a call site
};

// The call site that allocated a live block, or the catch-all record for null. False for an unknown block.
MEM_EXPORT bool mem_get_address_tracker(const void* block, MEM_ADDRESS_TRACKER& out);

// The counters of a module ("nuk_fio", "OTHER"). False when it has none.
MEM_EXPORT bool mem_get_module_tracker(const std::string& module, MEMORY_TRACKER_BASE& out);
