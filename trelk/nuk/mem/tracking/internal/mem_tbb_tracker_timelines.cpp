#include "trelk/nuk/mem/tracking/internal/mem_tbb_tracker_timelines.h"

#include <cstdio>
#include <limits>

#include "trelk/nuk/mem/internal/mem_check.h"
#include "trelk/nuk/mem/internal/mem_debug.h"
#include "trelk/nuk/mem/internal/mem_system.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/mem/tracking/internal/mem_tbb_tracker_profile_bins.h"

void MEM_PROCESS_TIMELINE::set_label(const std::string& label) {
    const THR_SCOPED_LOCK lock(m_lock);
    m_label = label;
}

void MEM_PROCESS_TIMELINE::add_point() {
    const THR_SCOPED_LOCK lock(m_lock);
    m_labels.append(m_label);
}

MEM_SERIES<std::string> MEM_PROCESS_TIMELINE::copy_labels() {
    const THR_SCOPED_LOCK lock(m_lock);
    return m_labels;
}

MEM_MODULE_TIMELINE::KEY MEM_MODULE_TIMELINE::key_of(const std::string& module) {
    KEY key(module, module);
    stl_tolower(key.first);
    return key;
}

void MEM_MODULE_TIMELINE::add_point(MEM_MODULE_TABLE& modules) {
    const THR_STD_LOCK lock(m_mutex);
    const THR_SCOPED_LOCK table_lock(modules.lock);
    for (const auto& [name, counters] : modules.records) {
        auto& series = m_modules[key_of(name)];
        series[CURRENT_BYTES].append_at(m_points, counters.current_bytes);
        series[CUMULATIVE_BLOCKS].append_at(m_points, counters.cumulative_blocks);
    }
    ++m_points;
}

MEM_TIMELINE_TABLE MEM_MODULE_TIMELINE::table(FIGURE figure, MEM_PROCESS_TIMELINE& labels) {
    const THR_STD_LOCK lock(m_mutex);
    const MEM_SERIES<std::string> all_labels = labels.copy_labels();
    MEM_SERIES<std::string>::READER label(all_labels);
    MEM_TIMELINE_TABLE table;
    for (std::uint64_t point = 0; point < m_points; ++point) {
        table.labels.append(label.next());
    }
    for (const auto& [key, series] : m_modules) {
        table.columns.push_back({key.second, series[figure]});
    }
    return table;
}

std::int64_t MEM_MODULE_TIMELINE::largest_bytes(const std::string& module) {
    const THR_STD_LOCK lock(m_mutex);
    const auto found = m_modules.find(key_of(module));
    return found != m_modules.end() ? found->second[CURRENT_BYTES].largest() : 0;
}

void MEM_BIN_TIMELINE::add_point(std::uint32_t current_pbin_id, MEM_COUNTER_TABLE& tags) {
    const THR_STD_LOCK lock(m_mutex);
    MEM_CHECK(current_pbin_id <= std::numeric_limits<PB_ID>::max());
    m_bins.append(static_cast<PB_ID>(current_pbin_id));

    const std::vector<MEM_BIN_COUNTERS> counters = tags.copy_entries();
    const std::size_t old_num_tags = m_tag_bytes.size();
    const std::size_t new_num_tags = counters.size();
    MEM_CHECK(new_num_tags >= old_num_tags);
    m_tag_bytes.resize(new_num_tags);
    for (std::size_t id = 0; id < new_num_tags; ++id) {
        m_tag_bytes[id].append_at(m_tag_points, counters[id].current_bytes);
    }
    ++m_tag_points;
}

MEM_TIMELINE_TABLE MEM_BIN_TIMELINE::table() {
    const THR_STD_LOCK lock(m_mutex);
    const std::vector<std::string> bin_names = mem_bin_names();
    const std::vector<std::string> tag_names = mem_tag_names();

    // The bins of the points before a reset have no rows any more.
    MEM_SERIES<PB_ID>::READER bin(m_bins);
    for (std::uint64_t point = m_tag_points; point < m_bins.size(); ++point) {
        bin.next();
    }
    MEM_TIMELINE_TABLE table;
    for (std::uint64_t point = 0; point < m_tag_points; ++point) {
        if (bin.at_end()) {
            std::fputs("Mem tracking bin label iter past the end!\n", stderr);
        }
        table.labels.append(bin.at_end() ? "BinIterError" : bin_names[bin.next()]);
    }
    for (std::size_t id = 0; id < m_tag_bytes.size(); ++id) {
        table.columns.push_back({tag_names[id], m_tag_bytes[id]});
    }
    return table;
}

void MEM_BIN_TIMELINE::reset_tags(MEM_COUNTER_TABLE& tags) {
    const THR_STD_LOCK lock(m_mutex);
    tags.clear();
    m_tag_bytes.clear();
    m_tag_points = 0;
}

void MEM_AUXILIARY_TIMELINE::add_point(const MEM_UNTRACKED_COUNTERS<std::atomic<std::int64_t>>& untracked) {
    POINT point{{untracked.new_count, untracked.delete_count, untracked.new_requested_bytes,
                 untracked.net_requested_bytes, untracked.new_usable_bytes, untracked.net_usable_bytes}};
    if (const auto counters = mem_read_process_counters()) {
        point.page_faults = mem_read_page_fault_count();
        point.working_set = counters->working_set;
        point.virtual_used = counters->virtual_used;
    } else {
        mem_msg_debug("%s: error getting PROCESS_MEMORY_COUNTERS", "capture");
    }
    const THR_SCOPED_LOCK lock(m_lock);
    m_points.push_back(point);
}

std::vector<MEM_AUXILIARY_TIMELINE::POINT> MEM_AUXILIARY_TIMELINE::copy_points() {
    const THR_SCOPED_LOCK lock(m_lock);
    return m_points;
}
