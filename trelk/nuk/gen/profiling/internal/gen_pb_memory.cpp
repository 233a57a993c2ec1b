// The memory figures of single bins, and their detailed tracking.

#include <algorithm>

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/gen/internal/gen_debug.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_impl.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_settings.h"
#include "trelk/nuk/gen/profiling/internal/gen_profile_bins_mem.h"
#include "trelk/nuk/mem/mem_malloc_extension.h"
#include "trelk/nuk/mem/tracking/mem_profile_bins.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"
#include "trelk/nuk/mem/tracking/mem_tracking_reports.h"

namespace GEN_PB {
namespace {

constexpr MEM_TRACKING_GRANULARITY DETAILED_TRACKING = MEM_TRACKING_PER_LIBRARY | MEM_TRACKING_PER_FILELINE;

int64_t allocator_property(const char* name) {
    uint64_t value = 0;
    MEM::MALLOC_EXTENSION::get_numeric_property(name, &value);
    return static_cast<int64_t>(value);
}

INTERVAL_MEMORY close_memory_bin(GEN_PB_IMPL& bin) {
    uint64_t at_open = 0;
    uint64_t at_close = 0;
    uint64_t peak = 0;
    mem_close_profile_bin(bin.m_tag, &at_open, &at_close, &peak);
    const INTERVAL_MEMORY memory = {static_cast<int64_t>(at_open), static_cast<int64_t>(at_close),
                                    static_cast<int64_t>(peak)};

    GEN_PB_MEASURES& total = bin.m_total;
    if (total.start_mem.value == GEN_PB_IMPL::MEMORY_NOT_SET) {
        total.start_mem.value = memory.at_open;
    }
    total.end_mem.value = memory.at_close;
    total.peak_mem.value = std::max(total.peak_mem.value, memory.peak);
    if (s_tcmalloc_stats) {
        read_allocator_figures(total);
    }
    return memory;
}

void dump_detailed_tracking(const GEN_PB_IMPL& bin) {
    // Scripts name bins too, and a name must not lead into another directory.
    std::string ending = bin.m_name + "_" + std::to_string(bin.m_count) + ".log";
    std::ranges::replace_if(
        ending, [](char c) { return c == '/' || c == '\\'; }, '_');

    std::vystra_ofstream by_line("mem_tbb_fileline_" + ending);
    std::vystra_ofstream by_subsystem("mem_tbb_subsystem_" + ending);
    std::vystra_ofstream timeline("mem_tbb_timeline_" + ending);
    std::vystra_ofstream detailed_timeline("mem_tbb_timeline_detailed_" + ending);
    mem_dump_tbb_fileline_tracking(by_line);
    mem_dump_tbb_subsystem_tracking(by_subsystem);
    mem_dump_tbb_module_tracking(timeline, detailed_timeline);
    mem_reset_tracking_entries();
}

}  // namespace

void begin_memory_accounting(const GEN_PB_IMPL& bin, const char* given_name) {
    if (!bin.m_name.empty()) {
        mem_open_profile_bin(bin.m_name, bin.m_tag);
        if (gen_mem_fileline_profiling_is_on()) {
            gen_mem_fileline_profiling_on_bin_open(bin.path("::"));
        }
    }
    if (wants_detailed_memory_tracking(given_name)) {
        mem_enable_tracking(DETAILED_TRACKING);
        gen_debug("Enabling detailed memory tracking in bin %s", bin.m_name.c_str());
    }
}

INTERVAL_MEMORY end_memory_accounting(GEN_PB_IMPL& bin, const char* given_name) {
    const INTERVAL_MEMORY memory = bin.m_name.empty() ? INTERVAL_MEMORY{} : close_memory_bin(bin);
    if (wants_detailed_memory_tracking(given_name)) {
        mem_disable_tracking(DETAILED_TRACKING);
        dump_detailed_tracking(bin);
    }
    return memory;
}

void read_allocator_figures(GEN_PB_MEASURES& measures) {
    measures.heap_size.value = allocator_property("generic.heap_size");
    measures.allocated.value = allocator_property("generic.current_allocated_bytes");
    measures.free_list.value = allocator_property("tcmalloc.pageheap_free_bytes");
    measures.unmapped.value = allocator_property("tcmalloc.pageheap_unmapped_bytes");
}

}  // namespace GEN_PB
