#pragma once

#include <cstdint>
#include <shared_mutex>
#include <vector>

#include "trelk/nuk/mem/tracking/internal/mem_tbb_tracker_gate.h"

struct MEM_BIN_COUNTERS {
    std::int64_t current_bytes = 0;
    std::int64_t max_bytes = 0;
    std::int64_t cumulative_bytes = 0;
    std::int64_t peak_bytes = 0;       // at the last process peak
    std::int64_t kept_peak_bytes = 0;  // at the best process peak that was flushed
};

// The counters of profile bins or of tags, by id; it grows to the highest id charged. Thread-safe.
class MEM_COUNTER_TABLE {
public:
    void add(std::uint32_t id, std::int64_t bytes);
    void subtract(std::uint32_t id, std::int64_t bytes);

    void record_peak() { copy_field(&MEM_BIN_COUNTERS::current_bytes, &MEM_BIN_COUNTERS::peak_bytes); }
    void keep_peak() { copy_field(&MEM_BIN_COUNTERS::peak_bytes, &MEM_BIN_COUNTERS::kept_peak_bytes); }
    void restore_kept_peak() { copy_field(&MEM_BIN_COUNTERS::kept_peak_bytes, &MEM_BIN_COUNTERS::peak_bytes); }

    std::vector<MEM_BIN_COUNTERS> copy_entries();
    void clear();

private:
    // Leaves the gate for a moment when the table has to grow.
    MEM_BIN_COUNTERS& entry(std::uint32_t id, std::shared_lock<MEM_GATE>& shared);

    void copy_field(std::int64_t MEM_BIN_COUNTERS::*from, std::int64_t MEM_BIN_COUNTERS::*to);

    MEM_GATE m_gate;  // shared for atomic changes of one entry, exclusive for all else
    std::vector<MEM_BIN_COUNTERS> m_entries;
};
