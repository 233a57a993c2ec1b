#include "trelk/nuk/mem/tracking/internal/mem_peaks.h"

#include <algorithm>
#include <cinttypes>
#include <mutex>

#include "trelk/nuk/mem/internal/mem_debug.h"
#include "trelk/nuk/mem/internal/mem_thread_state.h"
#include "trelk/nuk/mem/internal/mem_totals.h"
#include "trelk/nuk/mem/tracking/internal/mem_tracker.h"
#include "trelk/nuk/thr/thr_std_mutex.h"

MEM_PEAKS::MEM_PEAKS(MEM_TRACKER& tracker, std::uint64_t step)
    : m_tracker(tracker), m_step(static_cast<std::int64_t>(std::min<std::uint64_t>(step, INT64_MAX))) {}

bool MEM_PEAKS::is_peak(std::int64_t total) const {
    const std::int64_t last = m_last_total;
    return total >= m_next_threshold || (total > last && total / m_step > last / m_step);
}

bool MEM_PEAKS::record_if_peak() {
    const std::int64_t total = m_tracker.process_total;
    if (!is_peak(total)) {
        return false;
    }
    std::uint64_t index = 0;
    {
        const std::lock_guard gate(m_tracker.gate);
        if (!is_peak(total)) {
            return false;  // another thread has just recorded it
        }
        m_last_total = total;
        m_next_threshold = 2 * total;
        m_index = index = m_tracker.timeline_index.load();
        const THR_SCOPED_LOCK lock(m_tracker.call_sites.lock);
        for (auto& [address, site] : m_tracker.call_sites.records) {
            site.peak_blocks = site.current_blocks;
            site.peak_bytes = site.current_bytes;
        }
    }
    // Told once the gate is open again: the line may wait for standard output, which a thread that waits for the gate
    // can hold.
    const std::int64_t next_multiple = ((total - 1) / m_step + 1) * m_step;
    mem_msg_debug("Memory tracking: recording peak bytes at %" PRId64 " bytes (timeline index %" PRIu64
                  "), next peak at >= %" PRId64 " bytes",
                  total, index, std::min(2 * total, next_multiple));
    return true;
}

void MEM_PEAKS::keep_if_best() {
    if (m_last_total <= m_best_total) {
        return;
    }
    m_best_total = m_last_total;
    m_tracker.bin_counters.keep_peak();
    m_tracker.tag_counters.keep_peak();

    const THR_SCOPED_LOCK lock(m_tracker.call_sites.lock);
    m_best_sites.emplace().reserve(m_tracker.call_sites.records.size());
    for (const auto& [address, site] : m_tracker.call_sites.records) {
        if (site.peak_bytes != 0) {
            m_best_sites->emplace(address, SITE_PEAK{site.peak_bytes, site.peak_blocks});
        }
    }
}

void MEM_PEAKS::flush() {
    const std::uint32_t mask = m_tracker.mask;
    const bool totals_only = mask == MEM_TRACKING_CHECK_LEAKS_FAST;
    std::int64_t flushed = 0;
    {
        const MEM_UNTRACKED_SCOPE untracked;
        const std::lock_guard gate(m_tracker.gate);
        keep_if_best();
        flushed = totals_only ? mem_total_bytes.peak.exchange(0) : m_last_total.load();
        m_best_total = std::max(m_best_total, flushed);
        restart();
    }
    if ((mask & MEM_PROCESS_TOTAL_BITS) != 0) {
        mem_msg_debug("Memory tracking: memory threshold peak was reset from %" PRId64, flushed);
    } else if (totals_only) {
        mem_msg_debug("Memory tracking: memory peak was reset from %" PRId64, flushed);
    }
}

void MEM_PEAKS::restart() {
    m_last_total = 0;
    m_next_threshold = FIRST_THRESHOLD;
}

void MEM_PEAKS::restore_best() {
    if (m_tracker.mask == MEM_TRACKING_CHECK_LEAKS_FAST) {
        mem_raise(mem_total_bytes.peak, m_best_total);
    }
    if (!m_best_sites || m_best_total < m_last_total) {
        return;
    }
    m_tracker.bin_counters.restore_kept_peak();
    m_tracker.tag_counters.restore_kept_peak();

    const THR_SCOPED_LOCK lock(m_tracker.call_sites.lock);
    for (auto& [address, site] : m_tracker.call_sites.records) {
        const SITE_PEAK best = (*m_best_sites)[address];
        site.peak_bytes = best.bytes;
        site.peak_blocks = best.blocks;
    }
}
