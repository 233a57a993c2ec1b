#include "trelk/nuk/mem/tracking/internal/mem_tables.h"

#include <algorithm>

std::vector<MEM_ADDRESS_TRACKER> MEM_CALL_SITE_TABLE::copy_records() {
    const THR_SCOPED_LOCK guard(lock);
    catch_all();
    std::vector<MEM_ADDRESS_TRACKER> copies;
    copies.reserve(records.size());
    for (const auto& [address, record] : records) {
        copies.push_back(record);
    }
    return copies;
}

MEMORY_TRACKER_BASE& MEM_MODULE_TABLE::record_of(std::string_view module) {
    const THR_SCOPED_LOCK guard(lock);
    return records[std::string(mem_module_or_other(module))];
}

void mem_count_allocation(MEMORY_TRACKER_BASE& record, std::int64_t requested, std::int64_t usable) {
    record.max_blocks = std::max(record.max_blocks, ++record.current_blocks);
    record.max_bytes = std::max(record.max_bytes, record.current_bytes += usable);
    ++record.cumulative_blocks;
    record.cumulative_bytes += usable;
    record.cumulative_requested_bytes += requested;
}

void mem_count_free(MEMORY_TRACKER_BASE& record, std::int64_t usable) {
    --record.current_blocks;
    record.current_bytes -= usable;
}
