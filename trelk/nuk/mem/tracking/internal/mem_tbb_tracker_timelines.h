#pragma once

// Figures sampled over time. Each timeline is thread-safe and hands out copies, so that no lock is held during output.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "trelk/nuk/mem/tracking/internal/mem_counter_table.h"
#include "trelk/nuk/mem/tracking/internal/mem_series.h"
#include "trelk/nuk/mem/tracking/internal/mem_tables.h"
#include "trelk/nuk/thr/thr_std_mutex.h"

struct MEM_NAMED_SERIES {
    std::string name;
    MEM_SERIES<std::int64_t> values;
};

// A timeline ready for output: a row for each label and a column for each series.
struct MEM_TIMELINE_TABLE {
    MEM_SERIES<std::string> labels;
    std::vector<MEM_NAMED_SERIES> columns;
};

// The label that was current at each point.
class MEM_PROCESS_TIMELINE {
public:
    void set_label(const std::string& label);
    void add_point();
    MEM_SERIES<std::string> copy_labels();

private:
    MEM_SPIN_LOCK m_lock;
    std::string m_label BRENVOX_GUARDED_BY(m_lock);
    MEM_SERIES<std::string> m_labels BRENVOX_GUARDED_BY(m_lock);
};

class MEM_MODULE_TIMELINE {
public:
    enum FIGURE { CURRENT_BYTES, CUMULATIVE_BLOCKS, FIGURE_COUNT };

    void add_point(MEM_MODULE_TABLE& modules);
    MEM_TIMELINE_TABLE table(FIGURE figure, MEM_PROCESS_TIMELINE& labels);

    // 0 for a module without a series.
    std::int64_t largest_bytes(const std::string& module);

private:
    // The name in lower case, which gives the order, and the name as it is.
    using KEY = std::pair<std::string, std::string>;
    static KEY key_of(const std::string& module);

    THR_STD_MUTEX m_mutex;
    std::map<KEY, std::array<MEM_SERIES<std::int64_t>, FIGURE_COUNT>> m_modules BRENVOX_GUARDED_BY(m_mutex);
    std::uint64_t m_points BRENVOX_GUARDED_BY(m_mutex) = 0;
};

// The current bin, and the current bytes of each tag.
class MEM_BIN_TIMELINE {
public:
    void add_point(std::uint32_t current_pbin_id, MEM_COUNTER_TABLE& tags);
    MEM_TIMELINE_TABLE table();

    // Empties the tags' series together with their counters.
    void reset_tags(MEM_COUNTER_TABLE& tags);

private:
    using PB_ID = std::uint16_t;

    THR_STD_MUTEX m_mutex;
    MEM_SERIES<PB_ID> m_bins BRENVOX_GUARDED_BY(m_mutex);
    std::vector<MEM_SERIES<std::int64_t>> m_tag_bytes BRENVOX_GUARDED_BY(m_mutex);
    std::uint64_t m_tag_points BRENVOX_GUARDED_BY(m_mutex) = 0;
};

// The traffic of threads that were inside the tracker or had their tracking blocked.
template <typename NUMBER>
struct MEM_UNTRACKED_COUNTERS {
    NUMBER new_count{};
    NUMBER delete_count{};
    NUMBER new_requested_bytes{};
    NUMBER net_requested_bytes{};
    NUMBER new_usable_bytes{};
    NUMBER net_usable_bytes{};
};

class MEM_AUXILIARY_TIMELINE {
public:
    struct POINT {
        MEM_UNTRACKED_COUNTERS<std::int64_t> untracked;
        std::uint64_t page_faults = UINT64_MAX;  // all three stay so when the system does not tell
        std::uint64_t working_set = UINT64_MAX;
        std::uint64_t virtual_used = UINT64_MAX;
    };

    void add_point(const MEM_UNTRACKED_COUNTERS<std::atomic<std::int64_t>>& untracked);
    std::vector<POINT> copy_points();

private:
    MEM_SPIN_LOCK m_lock;
    std::vector<POINT> m_points BRENVOX_GUARDED_BY(m_lock);
};
