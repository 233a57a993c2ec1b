#include "trelk/nuk/mem/tracking/internal/mem_report_text.h"

#include <algorithm>
#include <cinttypes>
#include <ctime>
#include <functional>
#include <iomanip>
#include <numeric>
#include <sstream>

#include "trelk/nuk/mem/mem_stats.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/mem/tracking/internal/mem_tracker.h"

namespace {

constexpr std::size_t SUMMARY_COLUMNS = 18;
constexpr double MIB = 1 << 20;
constexpr int MIB_DECIMALS = 3;
constexpr int LEAK_FIGURE_WIDTH = 12;
constexpr int TICKS_PER_SECOND = 1000;

// A text that takes no notice of the program's locale.
class REPORT : public std::ostringstream {
public:
    REPORT() { imbue(std::locale::classic()); }

    template <typename... FIELDS>
    void fields(const FIELDS&... values) {
        ((*this << '\t' << values), ...);
    }

    template <typename FIRST, typename... FIELDS>
    void row(const FIRST& first, const FIELDS&... others) {
        *this << first;
        fields(others...);
        *this << '\n';
    }

    std::string with_timing_footer() {
        const std::clock_t now = std::clock();
        if (m_start == -1 || now == -1) {
            *this << "Error timing this dump.\n";
        } else {
            const std::clock_t ticks = (now - m_start) * TICKS_PER_SECOND / CLOCKS_PER_SEC;
            *this << "Time spent dumping:\t" << ticks << " clicks.\t" << static_cast<float>(ticks) / TICKS_PER_SECOND
                  << " seconds.\n";
        }
        return str();
    }

private:
    std::clock_t m_start = std::clock();
};

std::string address_text(std::uint64_t address) {
    std::string text;
    MEM_DETAIL::stl_raw_sprintf(&text, "%016" PRIX64, address);
    return text;
}

std::vector<MEM_ADDRESS_TRACKER> call_sites_by(std::int64_t MEMORY_TRACKER_BASE::*figure) {
    std::vector<MEM_ADDRESS_TRACKER> sites = mem_tracker().call_sites.copy_records();
    std::ranges::sort(sites, std::greater(), figure);
    return sites;
}

struct MODULE_SUM : MEMORY_TRACKER_BASE {
    void add(const MEMORY_TRACKER_BASE& site) {
        current_blocks += site.current_blocks;
        peak_blocks += site.peak_blocks;
        cumulative_blocks += site.cumulative_blocks;
        current_bytes += site.current_bytes;
        peak_bytes += site.peak_bytes;
        cumulative_bytes += site.cumulative_bytes;
        cumulative_requested_bytes += site.cumulative_requested_bytes;
        cumulative_mismatched_bytes += site.cumulative_mismatched_bytes;
    }
};

std::vector<std::pair<std::string, MODULE_SUM>> module_sums_by_peak() {
    std::map<std::string, MODULE_SUM> sums = {{MEM_OTHER, {}}};
    for (const MEM_ADDRESS_TRACKER& site : mem_tracker().call_sites.copy_records()) {
        sums[site.module].add(site);
    }
    std::vector<std::pair<std::string, MODULE_SUM>> sorted(sums.begin(), sums.end());
    std::ranges::stable_sort(sorted, std::greater(), [](const auto& entry) { return entry.second.peak_bytes; });
    return sorted;
}

std::string stats_text(const char* title, MEM_COUNTER_TABLE& table, std::vector<std::string> (*get_names)(),
                       MEM_REPORT_UNIT unit) {
    const std::vector<MEM_BIN_COUNTERS> entries = table.copy_entries();
    const std::vector<std::string> names = get_names();  // afterwards, so that every entry has one
    const bool in_mib = unit == MEM_REPORT_UNIT::MIB;
    const std::string unit_name = in_mib ? "MiB" : "bytes";

    REPORT report;
    report << title << (in_mib ? " (MiB)" : "") << "\n\n" << std::fixed << std::setprecision(in_mib ? MIB_DECIMALS : 0);
    report.row("Name", "Max " + unit_name, "Peak " + unit_name, "Cumulative " + unit_name, "Current " + unit_name);
    const auto scaled = [in_mib](std::int64_t bytes) { return static_cast<long double>(bytes) / (in_mib ? MIB : 1); };
    for (std::size_t id = 0; id < entries.size(); ++id) {
        const MEM_BIN_COUNTERS& entry = entries[id];
        report.row(names[id], scaled(entry.max_bytes), scaled(entry.peak_bytes), scaled(entry.cumulative_bytes),
                   scaled(entry.current_bytes));
    }
    return report.str();
}

// The columns from `first_own` on have their own place in each row; those before are summed up in front, if asked.
std::string timeline_text(REPORT& report, const MEM_TIMELINE_TABLE& table, std::size_t first_own, bool with_sum) {
    std::vector<MEM_SERIES<std::int64_t>::READER> readers;
    report << (with_sum ? "\tMisc" : "");
    for (const MEM_NAMED_SERIES& column : table.columns) {
        if (readers.size() >= first_own) {
            report.fields(column.name);
        }
        readers.emplace_back(column.values);
    }
    report << '\n';

    const auto own = readers.begin() + static_cast<std::ptrdiff_t>(first_own);
    for (MEM_SERIES<std::string>::READER labels(table.labels); !labels.at_end();) {
        const std::string label = labels.next();
        report << (label.empty() ? "Other" : label);
        if (with_sum) {
            report.fields(std::accumulate(readers.begin(), own, std::int64_t{0},
                                          [](std::int64_t sum, auto& reader) { return sum + reader.next(); }));
        }
        std::for_each(own, readers.end(), [&](auto& reader) { report.fields(reader.next()); });
        report << '\n';
    }
    return report.with_timing_footer();
}

MEM_TIMELINE_TEXT both_timeline_texts(MEM_TIMELINE_TABLE table) {
    MEM_TIMELINE_TEXT text;
    REPORT detailed;
    detailed << "MEM: TBB Module Tracking Detailed Memory Timeline.\n\n";
    text.detailed = timeline_text(detailed, table, 0, false);

    REPORT summary;
    summary << "MEM: TBB Module Tracking Memory Timeline.\n\n";
    std::ranges::stable_sort(table.columns, {}, [](const MEM_NAMED_SERIES& column) { return column.values.largest(); });
    text.summary =
        timeline_text(summary, table, table.columns.size() - std::min(table.columns.size(), SUMMARY_COLUMNS), true);
    return text;
}

}  // namespace

std::string mem_fileline_text() {
    REPORT report;
    report << "MEM: TBB Fileline Tracking Memory Snapshot. [at index " << mem_tracker().peaks.index() << "]\n\n";
    report.row("Address", "Current bytes", "Max bytes", "Peak bytes", "Cumulative bytes", "Cumulative requested bytes",
               "Cumulative mismatched bytes", "Current blocks", "Max blocks", "Peak blocks", "Cumulative blocks",
               "Module", "File", "Line", "Function");
    for (const MEM_ADDRESS_TRACKER& site : call_sites_by(&MEMORY_TRACKER_BASE::peak_bytes)) {
        if (site.cumulative_bytes != 0 || site.address == 0) {
            report.row(site.address != 0 ? address_text(site.address) : MEM_OTHER, site.current_bytes, site.max_bytes,
                       site.peak_bytes, site.cumulative_bytes, site.cumulative_requested_bytes,
                       site.cumulative_mismatched_bytes, site.current_blocks, site.max_blocks, site.peak_blocks,
                       site.cumulative_blocks, site.module, site.file, site.line, site.function);
        }
    }
    return report.with_timing_footer();
}

std::string mem_subsystem_text() {
    const bool with_max = (mem_wanted_reports & MEM_TRACKING_PER_LIBRARY) != 0;
    REPORT report;
    report << "MEM: TBB Subsystem Tracking Memory Snapshot.\n\n";
    report.row(with_max ? "Subsystem\tCurrent bytes\tMax bytes" : "Subsystem\tCurrent bytes", "Peak bytes",
               "Cumulative bytes", "Cumulative requested bytes", "Cumulative mismatched bytes", "Current blocks",
               "Peak blocks", "Cumulative blocks");
    for (const auto& [module, sum] : module_sums_by_peak()) {
        if (sum.cumulative_bytes == 0 && module != MEM_OTHER) {
            continue;
        }
        report << mem_module_or_other(module);
        report.fields(sum.current_bytes);
        if (with_max) {
            // The timeline and the peak are samples: what the module holds now may be more than either.
            report.fields(
                std::max({mem_tracker().module_timeline.largest_bytes(module), sum.peak_bytes, sum.current_bytes}));
        }
        report.fields(sum.peak_bytes, sum.cumulative_bytes, sum.cumulative_requested_bytes,
                      sum.cumulative_mismatched_bytes, sum.current_blocks, sum.peak_blocks, sum.cumulative_blocks);
        report << '\n';
    }
    return report.with_timing_footer();
}

std::string mem_auxiliary_timeline_text() {
    REPORT report;
    report << "MEM: TBB Auxiliary Timeline\n\n";
    report.row("page_faults", "commit_charge", "resident", "profiler_num_allocs", "profiler_num_deallocs",
               "profiler_num_outstanding", "profiler_requested_total", "profiler_requested_outstanding",
               "profiler_allocated_total", "profiler_allocated_outstanding");
    for (const auto& [own, page_faults, working_set, virtual_used] : mem_tracker().auxiliary_timeline.copy_points()) {
        report.row(page_faults, virtual_used, working_set, own.new_count, own.delete_count,
                   own.new_count - own.delete_count, own.new_requested_bytes, own.net_requested_bytes,
                   own.new_usable_bytes, own.net_usable_bytes);
    }
    return report.with_timing_footer();
}

std::string mem_bin_stats_text(MEM_REPORT_UNIT unit) {
    return stats_text("Memory Tracking - Profile Bin Stats", mem_tracker().bin_counters, mem_bin_names, unit);
}

std::string mem_tag_stats_text(MEM_REPORT_UNIT unit) {
    return stats_text("Memory Tracking - Profile Tag Stats", mem_tracker().tag_counters, mem_tag_names, unit);
}

std::string mem_leak_text() {
    REPORT report;
    report << "MEM: TBB Leak Checking Summary.\n\n";
    std::int64_t total = 0;
    for (const MEM_ADDRESS_TRACKER& site : call_sites_by(&MEMORY_TRACKER_BASE::current_bytes)) {
        if (site.current_bytes > 0 && site.address != 0) {
            report << site.module << " leaked " << site.current_bytes << " bytes in " << site.current_blocks
                   << " object(s) allocated at " << site.file << ':' << site.line << ' ' << site.function << '\n';
            total += site.current_bytes;
        }
    }
    report << "\nTotal leaked bytes: " << total << '\n';
    return report.str();
}

std::string mem_fast_leak_text(const std::string& executable) {
    constexpr char RULE[] = "===============================\n";
    const MEM_STATS stats = mem_get_stats();
    REPORT report;
    report << executable << " memory leak summary\n" << RULE;
    report << "Leaked bytes:      " << std::setw(LEAK_FIGURE_WIDTH) << stats.current_bytes << '\n';
    report << "Peak bytes on heap:" << std::setw(LEAK_FIGURE_WIDTH) << stats.peak_bytes << '\n';
    report << RULE << '\n';
    return report.str();
}

std::string mem_skipped_sites_text() {
    REPORT report;
    report << R"("PC","module","function","fileline")" << '\n';
    for (const MEM_ADDRESS_TRACKER& site : mem_tracker().call_sites.copy_records()) {
        if (site.skip) {
            report << '"' << address_text(site.address) << R"(",")" << site.module << R"(",")" << site.function
                   << R"(",")";
            if (site.file[0] != '\0') {
                report << site.file << ':' << site.line;
            }
            report << "\"\n";
        }
    }
    return report.str();
}

MEM_TIMELINE_TEXT mem_module_timeline_text(MEM_MODULE_TIMELINE::FIGURE figure) {
    return both_timeline_texts(mem_tracker().module_timeline.table(figure, mem_tracker().process_timeline));
}

MEM_TIMELINE_TEXT mem_bin_timeline_text() {
    return both_timeline_texts(mem_tracker().bin_timeline.table());
}
