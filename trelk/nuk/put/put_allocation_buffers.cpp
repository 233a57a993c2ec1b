#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/scalable_allocator.h>

#include "trelk/h/gen_profile_bins_sys.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/mem/mem_info.h"
#include "trelk/nuk/mem/mem_manager.h"
#include "trelk/nuk/mem/mem_stats.h"
#include "trelk/nuk/put/internal/put_check.h"
#include "trelk/nuk/put/internal/put_debug.h"
#include "trelk/nuk/put/internal/put_threads_in_use.h"
#include "trelk/nuk/put/put_processor_manager.h"

namespace {

double gibibytes(uint64_t bytes) {
    return static_cast<double>(bytes) / (1 << 30);
}

void report_memory(const char* label) {
    put_debug("%s%-8.4f Peak: %-8.4f   Allocated: %-8.4f Peak: %-8.4f", label,
              gibibytes(mem_info_get_process_current_virtual_used()),
              gibibytes(mem_info_get_process_peak_virtual_used()), gibibytes(mem_get_current_bytes()),
              gibibytes(MEM_MANAGER::peak_total_memory()));
}

}  // namespace

void PUT_PROCESSOR_MANAGER::clean_allocation_buffers() {
    const GEN_PROFILER profiler("PUT", "PUT_PROCESSOR_MANAGER::clean_allocation_buffers()");
    static const bool enabled = cfg_is_on("put_enable_clean_allocation_buffers", true);
    if (!enabled || !is_initialized()) {
        return;
    }
    put_debug("Running PUT_PROCESSOR_MANAGER::clean_allocation_buffers()");
    put_debug("put_num_threads_in_use = %d", put_threads_in_use());
    report_memory("Virtual (before clean): ");

    // Each worker holds a cache of its own, so the workers end first.
    tbb::task_scheduler_handle scheduler{tbb::attach{}};
    put_debug("%s", tbb::finalize(scheduler, std::nothrow) ? "TBB finalize succeeded" : "TBB finalize failed");
    const bool cleaned = scalable_allocation_command(TBBMALLOC_CLEAN_ALL_BUFFERS, nullptr) == TBBMALLOC_OK;
    put_debug("%s", cleaned ? "TBB clean buffers succeeded" : "TBB clean buffers failed");
    report_memory("Virtual (after clean): ");

    // An empty loop brings them back.
    tbb::parallel_for(tbb::blocked_range<int>(0, 4, 1), [](const tbb::blocked_range<int>&) {});
    report_memory("Virtual (after re-initializing threads): ");
}
