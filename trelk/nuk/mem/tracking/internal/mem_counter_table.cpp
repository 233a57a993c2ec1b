#include "trelk/nuk/mem/tracking/internal/mem_counter_table.h"

#include <algorithm>
#include <mutex>

#include "trelk/nuk/mem/internal/mem_totals.h"

MEM_BIN_COUNTERS& MEM_COUNTER_TABLE::entry(std::uint32_t id, std::shared_lock<MEM_GATE>& shared) {
    while (id >= m_entries.size()) {
        shared.unlock();
        {
            const std::lock_guard exclusive(m_gate);
            m_entries.resize(std::max(m_entries.size(), std::size_t{id} + 1));
        }
        shared.lock();
    }
    return m_entries[id];
}

void MEM_COUNTER_TABLE::add(std::uint32_t id, std::int64_t bytes) {
    std::shared_lock shared(m_gate);
    MEM_BIN_COUNTERS& counters = entry(id, shared);
    mem_raise(std::atomic_ref(counters.max_bytes), std::atomic_ref(counters.current_bytes) += bytes);
    std::atomic_ref{counters.cumulative_bytes} += bytes;
}

void MEM_COUNTER_TABLE::subtract(std::uint32_t id, std::int64_t bytes) {
    std::shared_lock shared(m_gate);
    std::atomic_ref{entry(id, shared).current_bytes} -= bytes;
}

std::vector<MEM_BIN_COUNTERS> MEM_COUNTER_TABLE::copy_entries() {
    const std::lock_guard exclusive(m_gate);
    return m_entries;
}

void MEM_COUNTER_TABLE::clear() {
    const std::lock_guard exclusive(m_gate);
    m_entries.clear();
}

void MEM_COUNTER_TABLE::copy_field(std::int64_t MEM_BIN_COUNTERS::*from, std::int64_t MEM_BIN_COUNTERS::*to) {
    const std::lock_guard exclusive(m_gate);
    for (MEM_BIN_COUNTERS& counters : m_entries) {
        counters.*to = counters.*from;
    }
}
