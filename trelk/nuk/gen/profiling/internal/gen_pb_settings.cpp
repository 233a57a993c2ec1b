#include "trelk/nuk/gen/profiling/internal/gen_pb_settings.h"

#include <boost/regex.hpp>
#include <optional>

#include "trelk/nuk/gen/internal/gen_check.h"
#include "trelk/nuk/gen/obfuscation/gen_obfuscator.h"
#include "trelk/nuk/gen/profiling/gen_profile_bins.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_messages.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_thread.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"

namespace GEN_PB {
namespace {

// The value of gen_hybrid_granularity_verbose_call that permits reports without full diagnostics.
constexpr int VERBOSITY_WITH_REPORTS = 3;

std::optional<boost::regex> s_morlak_bin_regex;
std::optional<boost::regex> s_morlak_tag_regex;
std::optional<boost::regex> s_mem_fileline_regex;

// Nothing for a setting that is empty.
std::optional<boost::regex> compile_setting(const char* setting) {
    const std::string text = mem_cfg_get_value(setting);
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        return boost::regex(text);
    } catch (const boost::regex_error&) {
        GEN_FAIL(gen_format_guard("Error compiling regular expression \"%s\"", text).c_str());
    }
}

}  // namespace

bool s_debug_bins = false;
bool s_show_ignored_warnings = false;
bool s_print_bins = false;
bool s_obfuscate_bins = false;
bool s_log_open_close = false;
bool s_tcmalloc_stats = false;

void read_switches(bool full_diagnostics) {
    s_debug_bins = mem_cfg_is_on("debug_gen_bins", false) && full_diagnostics;
    s_show_ignored_warnings = mem_cfg_is_on("show_ignored_bin_warnings", false) || s_debug_bins;
    s_log_open_close = mem_cfg_is_on("gen_log_open_close_profile_bins", false);
    s_tcmalloc_stats = mem_cfg_is_on("gen_profile_bins_tcmalloc_stats", false);
    s_obfuscate_bins = GEN::OBFUSCATOR::is_obfuscation_on(OBFUSCATION_MAP_NAME, false);

    const bool tracks_memory = mem_get_tbb_memory_tracking_enabled();
    if (tracks_memory) {
        debug("TBB profile-bin tracking is enabled");
    }
    const bool wanted = mem_cfg_is_on("gen_print_profile_bins", false) || tracks_memory;
    s_print_bins =
        wanted && (full_diagnostics || s_obfuscate_bins ||
                   mem_cfg_get_int_value("gen_hybrid_granularity_verbose_call", 0) == VERBOSITY_WITH_REPORTS);
}

void read_expressions() {
    s_morlak_bin_regex = compile_setting("gen_morlak_profile_bin");
    if (s_morlak_bin_regex) {
        debug("MORLAK: Configured morlak with profile bin '%s'", s_morlak_bin_regex->str());
    }
    s_morlak_tag_regex = compile_setting("gen_morlak_profile_tag");
    if (s_morlak_bin_regex || s_morlak_tag_regex) {
        GEN_PROFILE_BINS::check_make_morlak_equal_1_performed();
    }
    if (!mem_cfg_get_value("gen_undolr_profile_bin").empty()) {
        GEN_PB_FAIL(
            "Recompile nuk/gen with USE_UNDOLR=1 to use Undo Live Recorder on profile bin boundaries.\n"
            "  e.g., zcd gen && make sync && make USE_UNDOLR=1");
    }
    s_mem_fileline_regex = compile_setting("gen_mem_fileline_profile_bin");
}

void clear_expressions() {
    s_morlak_bin_regex.reset();
    s_morlak_tag_regex.reset();
    s_mem_fileline_regex.reset();
}

bool selects_bins_by_name() {
    return s_morlak_bin_regex || s_mem_fileline_regex;
}

bool wants_detailed_memory_tracking(const char* name) {
    return s_mem_fileline_regex && name != nullptr && boost::regex_match(name, *s_mem_fileline_regex);
}

}  // namespace GEN_PB
