#include "trelk/nuk/gen/profiling/internal/gen_profile_bins_mem.h"

#include <algorithm>
#include <boost/algorithm/string/trim.hpp>
#include <boost/regex.hpp>
#include <vector>

#include "trelk/h/gen_format_guard.h"
#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/gen/internal/gen_check.h"
#include "trelk/nuk/gen/internal/gen_debug.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/mem/tracking/mem_profile_bins.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"
#include "trelk/nuk/mem/tracking/mem_tracking_reports.h"

namespace {

struct mem_flow_stage {
    std::string file_suffix;    // the stage's name
    std::string profile_bin;    // a pattern for the name of the bin that begins it
    boost::regex expression{};  // the same for that bin's whole path
};

constexpr int64_t NO_STAGE = -1;

std::vector<mem_flow_stage> s_stages;
bool s_table_built = false;
int64_t s_current_stage = NO_STAGE;

std::vector<mem_flow_stage> default_stages() {
    return {
        {"prelayout", "flow_plan"},           {"early_place", "flow_(early_)?place_init"},
        {"cluster", "LSC Clustering"},        {"placer", "Placer"},
        {"router", "flow_route_init"},        {"retimer", "flow_retime_init"},
        {"postlayout", "flow_finalize_init"},
    };
}

std::vector<mem_flow_stage> read_stages(const std::string& file_name) {
    gen_debug("Using %s for per-profile memory tracking", file_name.c_str());
    std::vector<mem_flow_stage> stages;
    std::vystra_ifstream file(file_name);
    for (std::string line; std::getline(file, line);) {
        boost::trim(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (std::ranges::count(line, ',') != 1) {
            GEN_FAIL(gen_format_guard("Error parsing mem profile bins from %s: '%s' (expected comma-separated pair)",
                                      file_name, line)
                         .c_str());
        }
        const size_t comma = line.find(',');
        stages.push_back({boost::trim_copy(line.substr(0, comma)), boost::trim_copy(line.substr(comma + 1))});
    }
    return stages;
}

void compile_stage(mem_flow_stage& stage) {
    gen_debug("Adding memory tracking profile-bin: profile_bin=%s file_suffix=%s", stage.profile_bin.c_str(),
              stage.file_suffix.c_str());
    try {
        stage.expression = ".*::" + stage.profile_bin + "$";
    } catch (const boost::regex_error& error) {
        GEN_FAIL(gen_format_guard("Error compiling regular expression: %s", error.what()).c_str());
    }
}

void write_table(const char* table, const std::string& stage, bool (*dump)(std::ostream&)) {
    const std::string file_name = std::string(table) + "." + stage + ".log";
    gen_debug("Writing %s", file_name.c_str());
    std::vystra_ofstream file(file_name);
    dump(file);
}

}  // namespace

bool gen_mem_fileline_profiling_is_on() {
    static const bool on = mem_cfg_is_on("gen_enable_mem_fileline_profiling", false);
    return on;
}

void gen_mem_fileline_profiling_init() {
    if (s_table_built || !gen_mem_fileline_profiling_is_on()) {
        return;
    }
    s_table_built = true;
    const std::string file_name = mem_cfg_get_value("gen_mem_fileline_profiling_bins_file");
    s_stages = file_name.empty() ? default_stages() : read_stages(file_name);
    std::ranges::for_each(s_stages, compile_stage);
}

void gen_mem_fileline_profiling_on_bin_open(const std::string& path) {
    // Stages may be skipped, but never return.
    const auto next = std::find_if(s_stages.begin() + (s_current_stage + 1), s_stages.end(),
                                   [&](const mem_flow_stage& stage) { return regex_match(path, stage.expression); });
    if (next == s_stages.end()) {
        return;
    }
    mem_disable_profile_bin_tag_timeline_labels();
    mem_set_timeline_label(next->file_suffix);
    gen_mem_fileline_profiling_dump_stage();
    s_current_stage = next - s_stages.begin();
}

void gen_mem_fileline_profiling_dump_stage() {
    if (s_current_stage == NO_STAGE) {
        return;
    }
    const std::string& stage = s_stages[static_cast<size_t>(s_current_stage)].file_suffix;
    gen_debug("Dumping detailed memory logs for the %s stage of the flow", stage.c_str());
    if (mem_tracking_is_enabled(MEM_TRACKING_PER_FILELINE)) {
        write_table("mem_tbb_fileline", stage, mem_dump_tbb_fileline_tracking);
        write_table("mem_tbb_subsystem", stage, mem_dump_tbb_subsystem_tracking);
    }
    if (mem_tracking_is_enabled(MEM_TRACKING_BIN_TAGS)) {
        write_table("mem_tbb_pbin_tag_stats", stage, mem_dump_tbb_profile_bin_tag_stats_tracking);
        write_table("mem_tbb_pbin_stats", stage, mem_dump_tbb_profile_bin_stats_tracking);
    }
    mem_tbb_tracking_flush_peak();
}

void gen_mem_fileline_profiling_finalize() {
    gen_mem_fileline_profiling_dump_stage();
}
