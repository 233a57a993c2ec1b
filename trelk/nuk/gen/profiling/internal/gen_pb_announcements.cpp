#include "trelk/nuk/gen/profiling/internal/gen_pb_announcements.h"

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_file.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_impl.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_messages.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_settings.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_thread.h"
#include "trelk/nuk/gen/time/gen_time.h"
#include "trelk/nuk/gen/time/gen_time_text.h"
#include "trelk/nuk/mem/mem_info.h"

namespace GEN_PB {
namespace {

OWNED_FILE l_gen_pb_open_close_log_file;

bool wants_open_close_log() {
    return s_log_open_close && s_print_bins;
}

// Flushes each line, so that the log of a run that crashes tells where it was.
void write_open_close_log(const std::string& line) {
    if (wants_open_close_log() &&
        GEN_PB_HOLDS(l_gen_pb_open_close_log_file != nullptr, "l_gen_pb_open_close_log_file != 0LL")) {
        std::fprintf(l_gen_pb_open_close_log_file.get(), "%s\n", line.c_str());
        std::fflush(l_gen_pb_open_close_log_file.get());
    }
}

// Messages show memory in single precision.
double shown_mib(int64_t bytes) {
    return static_cast<float>(bytes_to_mib(bytes));
}

// What the lines at the start and the end of a step have in common, up to their last memory figure.
std::string describe_step(const GEN_PB_IMPL& bin) {
    GEN_PB_MEASURES allocator;
    read_allocator_figures(allocator);
    const int64_t freed = allocator.heap_size.value - allocator.unmapped.value - allocator.allocated.value;
    const auto peak_virtual = static_cast<int64_t>(mem_info_get_process_peak_virtual_used());
    return gen_format_guard(
        "%s Step %s %s at %s (peak virtual memory %.3f MB current allocated memory %.3f MB freed memory %.3f MB",
        GEN_PB_IMPL::get_root_bin()->m_name, bin.m_step_number, bin.m_user_tag,
        gen_get_iso_style_date_and_time(gen_get_current_time_seconds()), shown_mib(peak_virtual),
        shown_mib(allocator.allocated.value), shown_mib(freed));
}

std::string describe_times(const GEN_PB_IMPL& bin) {
    return gen_format_guard(
        "CPU time %.2fs (%.2fs total, %d failures); WC time %.2fs (%.2fs total, %d failures); WCest time %.2fs total",
        bin.get_metric(GEN_PB_METRIC_CPU, false), bin.get_metric(GEN_PB_METRIC_CPU, true),
        static_cast<int>(bin.get_metric(GEN_PB_METRIC_CPU_FAILURES, true)), bin.get_metric(GEN_PB_METRIC_WC, false),
        bin.get_metric(GEN_PB_METRIC_WC, true), static_cast<int>(bin.get_metric(GEN_PB_METRIC_WC_FAILURES, false)),
        bin.get_metric(GEN_PB_METRIC_WC_EST, true));
}

std::string describe_memory(const GEN_PB_MEASURES& total, const INTERVAL_MEMORY& memory) {
    if (s_tcmalloc_stats) {
        return gen_format_guard("Heap %.2f MiB, Allocated %.2f MiB, Free List %.2f MiB, Unmapped %.2f MiB",
                                shown_mib(total.heap_size.value), shown_mib(total.allocated.value),
                                shown_mib(total.free_list.value), shown_mib(total.unmapped.value));
    }
    return gen_format_guard("Open %.2f MiB, Peak %.2f MiB, Close %.2f MiB", shown_mib(memory.at_open),
                            shown_mib(memory.peak), shown_mib(memory.at_close));
}

}  // namespace

void begin_open_close_log(const std::string& executable_name) {
    if (!wants_open_close_log()) {
        return;
    }
    const std::string file_name = "profile_bins_open_close_" + executable_name + ".txt";
    l_gen_pb_open_close_log_file.reset(FIO_FILE_SYSTEM::fopen(file_name.c_str(), "w"));
    if (!l_gen_pb_open_close_log_file) {
        debug("Error - couldn't open profile bins open-close log (disk probably full)");
    }
}

void end_open_close_log() {
    l_gen_pb_open_close_log_file.reset();
}

void announce_open(const GEN_PB_IMPL& bin) {
    if (!bin.m_user_tag.empty()) {
        post_info(bin.m_group, "Starting " + describe_step(bin) + ")");
    }
    if (!bin.m_name.empty()) {
        const std::string line = gen_format_guard("### Opened profile bin '%s' (%d) ###", bin.m_name, bin.m_count);
        write_open_close_log(line);
        post_debug(bin.m_group, line);
    }
}

void announce_close(const GEN_PB_IMPL& bin, const INTERVAL_MEMORY& memory) {
    if (!bin.m_name.empty()) {
        const std::string closed = gen_format_guard("### Closed profile bin '%s' (%d)", bin.m_name, bin.m_count);
        write_open_close_log(closed + " ###");
        post_debug(bin.m_group, closed + " -- " + describe_times(bin) + "; " + describe_memory(bin.m_total, memory));
    }
    if (!bin.m_user_tag.empty()) {
        const std::string elapsed = gen_format_elapsed_time(static_cast<int64_t>(bin.get_last_wc_sec()));
        post_info(bin.m_group, "  Ending " + describe_step(bin) + " elapsed time: " + elapsed + ")");
    }
}

}  // namespace GEN_PB
