// The start and the end of profiling.

#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/gen/paths/internal/gen_directory_text.h"
#include "trelk/nuk/gen/profiling/gen_profile_bins.h"
#include "trelk/nuk/gen/profiling/internal/gen_cookie_db_file.h"
#include "trelk/nuk/gen/profiling/internal/gen_flame_chart.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_announcements.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_events.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_impl.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_messages.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_ratios.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_settings.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_tagged.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_thread.h"
#include "trelk/nuk/gen/profiling/internal/gen_profile_bins_mem.h"
#include "trelk/nuk/gen/time/gen_time.h"
#include "trelk/nuk/mem/mem_settings.h"

using namespace GEN_PB;

namespace {

// Beyond this the bins distort what they measure.
constexpr int64_t IMMEDIATE_OPEN_LIMIT = 5000000;

void finish_flame_chart() {
    if (s_flame_chart && !s_flame_chart->finalize()) {
        debug("Failed to finalise flame chart :(.");
    }
    s_flame_chart.reset();
}

std::string report_file_name(const std::string& prefix, const char* executable_name) {
    const std::string& suffix = GEN_PROFILE_BINS::s_log_file_suffix;
    return gen_as_one_file_name(prefix + executable_name + (suffix.empty() ? "" : "_" + suffix) + ".log");
}

void write_reports(const GEN_PB_IMPL& root, const char* executable_name) {
    s_tagged_bins.clear();  // the main report collects again whatever an earlier dump did
    root.dump(report_file_name("profile_bins_", executable_name).c_str(), true);
    if (!s_tagged_bins.empty()) {
        build_tagged_bins();
        root.dump(report_file_name("profile_bins_tagged_", executable_name).c_str(), false);
    }
    if (s_immediate_open_count > IMMEDIATE_OPEN_LIMIT && !mem_cfg_is_on("gen_profile_bins_skip_limit", false)) {
        debug("Error.  Executable opened %d profile bins.  Please fix this (check profile bin log file for culprit).\n",
              s_immediate_open_count);
        debug("You can work around this temporarily by removing the INI that turns on the profile bin dump files.");
    }
}

void delete_bins() {
    if (GEN_PB_HOLDS(GEN_PB_IMPL::get_current_bin() == nullptr, "s_current_bin == 0LL")) {
        s_tagged_bins.clear();
        GEN_PB_IMPL::delete_tree();
        debug("Deleted all bins; buffer was full %d times", s_queue_full_count);
    }
}

}  // namespace

std::string GEN_PROFILE_BINS::s_log_file_suffix;

void GEN_PROFILE_BINS::initialize(const char* executable_name, bool full_diagnostics, bool debug_messages) {
    if (!GEN_PB_HOLDS(GEN_PB_IMPL::get_root_bin() == nullptr, "GEN_PB_IMPL::get_root_bin() == 0LL") ||
        !GEN_PB_HOLDS(l_gen_pb_thread.load() == std::thread::id{}, "l_gen_pb_thread == std::thread::id{}")) {
        return;
    }
    l_gen_pb_thread = std::this_thread::get_id();

    read_switches(full_diagnostics);
    gen_cookie_db_read_settings(full_diagnostics, debug_messages);
    if (mem_cfg_is_on("gen_generate_flame_charts", false) && full_diagnostics) {
        s_flame_chart = std::make_unique<flame_chart_creator>(executable_name);
    }
    read_expressions();
    begin_open_close_log(executable_name);
    calibrate_overhead(debug_messages || s_print_bins || s_flame_chart);

    open("GEN", executable_name, GEN_PB_FLAGS_ALL);
    register_built_in_ratios();
    if (debug_messages || full_diagnostics) {
        gen_mem_fileline_profiling_init();
    }
}

void GEN_PROFILE_BINS::finalize(const char* executable_name, bool close_root) {
    if (!GEN_PB_HOLDS(on_profiling_thread(), "l_gen_pb_thread == std::this_thread::get_id()") ||
        err_is_in_abnormal_exit()) {
        return;
    }
    if (close_root) {
        close(nullptr);
    }
    flush_event_queue();
    const double start_seconds = gen_get_sec_wallclock();
    const GEN_PB_IMPL* const root = GEN_PB_IMPL::get_root_bin();
    if (!GEN_PB_HOLDS(root != nullptr, "root != 0LL") ||
        !GEN_PB_HOLDS(GEN_PB_IMPL::get_current_bin() == nullptr, "GEN_PB_IMPL::get_current_bin() == 0LL")) {
        return;
    }

    finish_flame_chart();
    if (s_print_bins) {
        write_reports(*root, executable_name);
    }
    end_open_close_log();
    delete_bins();
    l_gen_pb_thread = std::thread::id{};

    debug("Dumping bins took %.1fs", gen_get_sec_wallclock() - start_seconds);
    debug("%d bins may have been ignored improperly (use show_ignored_bin_warnings=on for details)",
          s_ignored_open_count);
    clear_expressions();
    gen_mem_fileline_profiling_finalize();
    gen_cookie_db_write(executable_name);
}

void GEN_PROFILE_BINS::force_finalize(const char* executable_name) {
    if (on_profiling_thread()) {
        close_recursively(GEN_PB_IMPL::get_root_bin());
    }
    finalize(executable_name, false);
}

void GEN_PROFILE_BINS::set_process_log_suffix(const std::string& suffix) {
    s_log_file_suffix = suffix;
}

void GEN_PROFILE_BINS::disable_process_log() {
    s_print_bins = false;
}

void GEN_PROFILE_BINS::check_make_morlak_equal_1_performed() {
    GEN_PB_FAIL(
        "Recompile nuk/gen with USE_MORLAK=1 to use Morlak's Pause/Resume API on profile bin boundaries.\n"
        "  e.g., zcd gen && make sync && make USE_MORLAK=1");
}
