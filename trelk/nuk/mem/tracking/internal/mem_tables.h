#pragma once

// The call-site table and the module table. A record stays where it is until its table is cleared, which takes the
// tracker's gate exclusively: whoever holds the gate may keep pointers to records. The two locks are never nested.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "trelk/nuk/mem/tracking/internal/mem_spin_lock.h"
#include "trelk/nuk/mem/tracking/mem_tracking_records.h"
#include "trelk/nuk/thr/thr_std_mutex.h"

// Stands for the catch-all record and for a module without a name.
inline constexpr char MEM_OTHER[] = "OTHER";

inline std::string_view mem_module_or_other(std::string_view module) {
    return module.empty() ? MEM_OTHER : module;
}

struct MEM_CALL_SITE_TABLE {
    MEM_ADDRESS_TRACKER& catch_all() BRENVOX_REQUIRES(lock) { return records[0]; }

    // Takes the lock. The catch-all record is always among the copies.
    std::vector<MEM_ADDRESS_TRACKER> copy_records();

    MEM_SPIN_LOCK lock;
    std::unordered_map<std::uint64_t, MEM_ADDRESS_TRACKER> records BRENVOX_GUARDED_BY(lock);  // by code address
};

struct MEM_MODULE_TABLE {
    // Takes the lock, and creates a missing record.
    MEMORY_TRACKER_BASE& record_of(std::string_view module);

    MEM_SPIN_LOCK lock;
    std::map<std::string, MEMORY_TRACKER_BASE> records BRENVOX_GUARDED_BY(lock);
};

// These need the lock of the record's table.
void mem_count_allocation(MEMORY_TRACKER_BASE& record, std::int64_t requested, std::int64_t usable);
void mem_count_free(MEMORY_TRACKER_BASE& record, std::int64_t usable);
