#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <unordered_map>

struct MEM_TRACKER;

// Notices peaks of the process total and keeps in every call site what it held at the last one. Thread-safe.
// A total is a new peak when it has doubled, or passed into a higher multiple of the step, since the last.
class MEM_PEAKS {
public:
    MEM_PEAKS(MEM_TRACKER& tracker, std::uint64_t step);

    // Called before a free, outside the gate. True when it has recorded a peak.
    bool record_if_peak();

    // Remembers the last peak if it is the best so far, and restarts. Takes the gate.
    void flush();

    // For the holder of the gate.
    void restart();
    void restore_best();

    // The timeline index of the last recorded peak.
    std::uint64_t index() const { return m_index; }

private:
    static constexpr std::int64_t FIRST_THRESHOLD = 1024;

    struct SITE_PEAK {
        std::int64_t bytes = 0;
        std::int32_t blocks = 0;
    };

    bool is_peak(std::int64_t total) const;
    void keep_if_best();

    MEM_TRACKER& m_tracker;
    const std::int64_t m_step;

    // All of these change only while the tracker's gate is held exclusively.
    std::atomic<std::int64_t> m_last_total = 0;
    std::atomic<std::int64_t> m_next_threshold = FIRST_THRESHOLD;
    std::atomic<std::uint64_t> m_index = 0;
    std::int64_t m_best_total = 0;
    std::optional<std::unordered_map<std::uint64_t, SITE_PEAK>> m_best_sites;  // by code address
};
