#include "trelk/nuk/ktl/ktl_profiler.h"

#include <fmt/format.h>

#include <boost/algorithm/string/replace.hpp>
#include <cstdarg>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_project.h"
#include "trelk/nuk/ktl/internal/ktl_debug.h"
#include "trelk/nuk/mem/mem_info.h"
#include "trelk/nuk/mem/mem_messages.h"
#include "trelk/nuk/mem/mem_stats.h"

namespace {

constexpr unsigned STOPWATCH_CPU = GEN_STOPWATCH::USER | GEN_STOPWATCH::KERNEL;
constexpr char CSV_FILE_NAME[] = "ktl_profiler_output.csv";
constexpr char CSV_HEADER[] = R"("SUBSYS","NAME","CPU TIME","WC TIME","MEM_START","MEM_END","MEM_DIFF",)"
                              R"("VMEM_START","VMEM_END","VMEM_DIFF")";

int64_t growth(uint64_t start, uint64_t end) {
    return static_cast<int64_t>(end - start);
}

std::string csv_text(const std::string& text) {
    return '"' + boost::replace_all_copy(text, "\"", "\"\"") + '"';
}

std::string csv_time(bool measured, double seconds) {
    return measured ? fmt::format("{:.6f}", seconds) : "";
}

std::string csv_memory(bool measured, uint64_t start, uint64_t end) {
    return measured ? fmt::format("{},{},{}", start, end, growth(start, end)) : ",,";
}

std::string describe_time(std::string_view label, double total, double children) {
    if (children == 0) {
        return fmt::format("{} = {:.6f}s", label, total);
    }
    return fmt::format("TOTAL_{0} = {1:.6f}s, EXCLUSIVE_{0} = {2:.6f}s, CHILD_{0} = {3:.6f}s", label, total,
                       total - children, children);
}

void write_line(FILE* file, const std::string& line) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fflush(file);
}

}  // namespace

bool KTL_PROFILER::s_gen_profiler_to_file = false;
FILE* KTL_PROFILER::s_fp = nullptr;
KTL_RECURSIVE_PROFILER* KTL_RECURSIVE_PROFILER::s_current_profiler = nullptr;
int KTL_RECURSIVE_PROFILER::s_child_depth = 0;

KTL_PROFILER::KTL_PROFILER(const char* sub_system, const char* name, unsigned types, bool enabled)
    : m_enabled(enabled), m_sub_system(sub_system), m_name(name), m_types(types) {
    static std::once_flag set_up;
    std::call_once(set_up, open_csv_file);
    if (!m_enabled) {
        return;
    }
    if (measures(VIRTUAL_MEMORY)) {
        m_vmem_start = mem_info_get_process_current_virtual_used();
    }
    if (measures(TRACKED_MEMORY)) {
        m_mem_start = mem_get_global_current().bytes;
    }
    if (measures(CPU_TIME | WALL_CLOCK_TIME)) {
        m_stopwatch.set_types((measures(CPU_TIME) ? STOPWATCH_CPU : 0) |
                              (measures(WALL_CLOCK_TIME) ? GEN_STOPWATCH::WALLCLOCK : 0));
        m_stopwatch.start();
    }
}

KTL_PROFILER::~KTL_PROFILER() {
    finish({}, 0);
}

KTL_PROFILER::TIMES KTL_PROFILER::finish(TIMES children, int depth) {
    if (!m_enabled) {
        return {};
    }
    m_stopwatch.stop();
    const TIMES times = {measures(CPU_TIME) ? m_stopwatch.lap_sec(STOPWATCH_CPU) : 0,
                         measures(WALL_CLOCK_TIME) ? m_stopwatch.lap_sec(GEN_STOPWATCH::WALLCLOCK) : 0};
    const size_t mem_end = measures(TRACKED_MEMORY) ? mem_get_global_current().bytes : 0;
    const size_t vmem_end = measures(VIRTUAL_MEMORY) ? mem_info_get_process_current_virtual_used() : 0;
    write_data(vmem_end, mem_end, times.cpu, times.wall_clock, children.cpu, children.wall_clock, depth);
    m_enabled = false;
    return times;
}

void KTL_PROFILER::write_data(size_t vmem_end, size_t mem_end, double cpu_time, double wc_time, double child_cpu_time,
                              double child_wc_time, int depth) {
    if (!m_enabled) {
        return;
    }
    const TIMES times = {cpu_time, wc_time};
    if (s_gen_profiler_to_file) {
        write_line(s_fp, csv_line(vmem_end, mem_end, times));
    }
    const std::string nesting(static_cast<size_t>(depth), '>');
    const std::string figures = summary(vmem_end, mem_end, times, {child_cpu_time, child_wc_time});
    print_debug_msg("PROFILE %s:%s%s", m_name, nesting.c_str(), figures.c_str());
}

bool KTL_PROFILER::print_debug_msg(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const bool posted = mem_msg_local_vdebug(m_sub_system, format, arguments);
    va_end(arguments);
    return posted;
}

void KTL_PROFILER::open_csv_file() {
    if (!cfg_is_on("ktl_profiler_to_file")) {
        return;
    }
    const std::string path = std::string(gen_get_project_output_directory()) + CSV_FILE_NAME;
    s_fp = FIO_FILE_SYSTEM::fopen(path.c_str(), "w");
    if (s_fp == nullptr) {
        ktl_debug("Warning: Cannot open %s for writing.", path.c_str());
        return;
    }
    write_line(s_fp, CSV_HEADER);
    s_gen_profiler_to_file = true;
    std::atexit([] {
        s_gen_profiler_to_file = false;
        std::fclose(std::exchange(s_fp, nullptr));
    });
}

std::string KTL_PROFILER::csv_line(size_t vmem_end, size_t mem_end, TIMES times) const {
    return fmt::format("{},{},{},{},{},{}", csv_text(m_sub_system), csv_text(m_name),
                       csv_time(measures(CPU_TIME), times.cpu), csv_time(measures(WALL_CLOCK_TIME), times.wall_clock),
                       csv_memory(measures(TRACKED_MEMORY), m_mem_start, mem_end),
                       csv_memory(measures(VIRTUAL_MEMORY), m_vmem_start, vmem_end));
}

std::string KTL_PROFILER::summary(size_t vmem_end, size_t mem_end, TIMES times, TIMES children) const {
    std::vector<std::string> parts;
    if (measures(CPU_TIME)) {
        parts.push_back(" " + describe_time("TIME", times.cpu, children.cpu));
    }
    if (measures(WALL_CLOCK_TIME)) {
        parts.push_back(describe_time("WC_TIME", times.wall_clock, children.wall_clock));
    }
    if (measures(TRACKED_MEMORY)) {
        parts.push_back(fmt::format("MEM = {}", growth(m_mem_start, mem_end)));
    }
    if (measures(VIRTUAL_MEMORY)) {
        parts.push_back(fmt::format("VMEM = {}", growth(m_vmem_start, vmem_end)));
    }
    return fmt::format("{}", fmt::join(parts, ", "));
}

KTL_RECURSIVE_PROFILER::KTL_RECURSIVE_PROFILER(const char* sub_system, const char* name, unsigned types, bool enabled)
    : KTL_PROFILER(sub_system, name, types, enabled), m_parent(std::exchange(s_current_profiler, this)) {
    ++s_child_depth;
}

KTL_RECURSIVE_PROFILER::~KTL_RECURSIVE_PROFILER() {
    const TIMES times = finish(m_children, s_child_depth);
    if (m_parent != nullptr) {
        m_parent->mark_child_time(times.cpu, times.wall_clock);
    }
    s_current_profiler = m_parent;
    --s_child_depth;
}

void KTL_RECURSIVE_PROFILER::mark_child_time(double cpu_time, double wc_time) {
    m_children.cpu += cpu_time;
    m_children.wall_clock += wc_time;
}
