#include "trelk/nuk/mem/tracking/mem_tracking_reports.h"

#include <cstdio>
#include <fstream>
#include <mutex>

#include "trelk/nuk/mem/internal/mem_lifecycle.h"
#include "trelk/nuk/mem/internal/mem_thread_state.h"
#include "trelk/nuk/mem/mem_callbacks.h"
#include "trelk/nuk/mem/tracking/internal/mem_report_text.h"
#include "trelk/nuk/mem/tracking/internal/mem_tracker.h"

namespace {

constexpr char RVN_LEAK_FILE[] = "brenvox_rvn_leak_warning.txt";
constexpr char FAST_LEAK_FILE[] = "mem_tbb_fast_leak_warning.log";

std::string log_name(const std::string& report) {
    return "mem_tbb_" + report + '.' + mem_get_tbb_exe_string() + ".log";
}

// False when the file cannot be created.
bool write_log(const std::string& report, const std::string& text) {
    return (std::ofstream(log_name(report)) << text).is_open();
}

void write_timeline_logs(const std::string& report, const MEM_TIMELINE_TEXT& text) {
    write_log(report, text.summary);
    write_log(report + "_detailed", text.detailed);
}

void write_profile_logs(MEM_TRACKER& tracker, std::uint32_t wanted) {
    if ((wanted & MEM_TRACKING_PER_FILELINE) != 0) {
        write_log("fileline", mem_fileline_text());
        write_log("subsystem", mem_subsystem_text());
    }
    if ((wanted & MEM_LABEL_BITS) != 0) {
        tracker.process_timeline.add_point();
    }
    if ((wanted & MEM_TRACKING_AUXILIARY_TIMELINE) != 0) {
        tracker.add_auxiliary_point();
        write_log("auxiliary_timeline", mem_auxiliary_timeline_text());
    }
    if ((wanted & MEM_TRACKING_PER_LIBRARY) != 0) {
        tracker.add_module_point();
        write_timeline_logs("timeline", mem_module_timeline_text(MEM_MODULE_TIMELINE::CURRENT_BYTES));
        write_timeline_logs("cumulative_blocks_timeline",
                            mem_module_timeline_text(MEM_MODULE_TIMELINE::CUMULATIVE_BLOCKS));
    }
    if ((wanted & MEM_TRACKING_BIN_TAGS) != 0) {
        tracker.add_bin_point();
        write_timeline_logs("pbin_tag_timeline", mem_bin_timeline_text());
        write_log("pbin_tag_stats", mem_tag_stats_text(MEM_REPORT_UNIT::BYTES));
        write_log("pbin_tag_stats_mb", mem_tag_stats_text(MEM_REPORT_UNIT::MIB));
        write_log("pbin_stats", mem_bin_stats_text(MEM_REPORT_UNIT::BYTES));
        write_log("pbin_stats_mb", mem_bin_stats_text(MEM_REPORT_UNIT::MIB));
    }
}

void write_leak_report() {
    std::ofstream(mem_leak_tracking_is_in_rvn_mode() ? RVN_LEAK_FILE : log_name("leak_warning")) << mem_leak_text();
}

void append_fast_leak_summary() {
    const char* name = mem_leak_tracking_is_in_rvn_mode() ? RVN_LEAK_FILE : FAST_LEAK_FILE;
    const std::string advice = std::ifstream(name).is_open() ? "" : "For more detail, use INI mem_check_leaks=on\n\n";
    std::ofstream(name, std::ios::app) << advice << mem_fast_leak_text(mem_gen_get_module_filename());
}

void write_logs_at_rest(MEM_TRACKER& tracker, std::uint32_t mask) {
    const std::lock_guard gate(tracker.gate);
    tracker.peaks.restore_best();
    write_profile_logs(tracker, mem_wanted_reports);
    if ((mask & MEM_TRACKING_CHECK_LEAKS) != 0) {
        write_leak_report();
    }
    if (tracker.has_unreported_skips.exchange(false) && !write_log("filters", mem_skipped_sites_text())) {
        std::fputs("unable to create ZMP filters file\n", stderr);
    }
    mem_disable_tracking(MEM_PROFILE_ALL_BITS);
    mem_wanted_reports = 0;
}

// The text is made untracked, and so is whatever the stream allocates for it.
template <typename MAKE_TEXT>
bool dump(std::ostream& out, MAKE_TEXT make_text) {
    const MEM_UNTRACKED_SCOPE untracked;
    out << make_text();
    return true;
}

template <typename MAKE_TEXT>
bool dump_timeline(std::ostream& summary, std::ostream& detailed, MAKE_TEXT make_text) {
    if (!summary || !detailed) {
        return false;
    }
    const MEM_UNTRACKED_SCOPE untracked;
    const MEM_TIMELINE_TEXT text = make_text();
    summary << text.summary;
    detailed << text.detailed;
    return true;
}

}  // namespace

void mem_shutdown_tbb_tracking() {
    if (!mem_tbb_tracker_is_inited()) {
        return;
    }
    const MEM_UNTRACKED_SCOPE untracked;
    MEM_TRACKER& tracker = mem_tracker();
    const std::uint32_t mask = tracker.mask;
    mem_close_allocation_log();
    if ((mask & MEM_TRACKING_ALLOC_DEALLOC) != 0) {
        tracker.bins_measure_totals = false;
    }
    if ((mask & MEM_TRACKING_BIN_TAGS) != 0) {
        tracker.bins_are_charged = false;
    }
    mem_remove_tracking_hooks();
    write_logs_at_rest(tracker, mask);
    // Outside the gate, because it asks a higher library for the program's name.
    if ((mask & (MEM_TRACKING_CHECK_LEAKS | MEM_TRACKING_CHECK_LEAKS_FAST)) == MEM_TRACKING_CHECK_LEAKS_FAST) {
        append_fast_leak_summary();
    }
}

bool mem_dump_tbb_fileline_tracking(std::ostream& out) {
    return dump(out, mem_fileline_text);
}

bool mem_dump_tbb_subsystem_tracking(std::ostream& out) {
    return dump(out, mem_subsystem_text);
}

bool mem_dump_tbb_profile_bin_stats_tracking(std::ostream& out) {
    return dump(out, [] { return mem_bin_stats_text(MEM_REPORT_UNIT::BYTES); });
}

bool mem_dump_tbb_profile_bin_tag_stats_tracking(std::ostream& out) {
    return dump(out, [] { return mem_tag_stats_text(MEM_REPORT_UNIT::BYTES); });
}

bool mem_dump_tbb_profile_bin_tag_timeline_tracking(std::ostream& summary, std::ostream& detailed) {
    dump_timeline(summary, detailed, mem_bin_timeline_text);
    return true;
}

bool mem_dump_tbb_module_tracking(std::ostream& summary, std::ostream& detailed) {
    return dump_timeline(summary, detailed,
                         [] { return mem_module_timeline_text(MEM_MODULE_TIMELINE::CURRENT_BYTES); });
}
