#pragma once

#include <cstdint>
#include <string>

class GEN_PB_IMPL;
struct GEN_PB_MEASURES;

// Memory profiling by flow stage. A table maps the names of certain bins to the stages of a long flow; when the bin
// of a later stage opens, the memory manager's tables are written to files named after the stage that has ended.

// The setting gen_enable_mem_fileline_profiling, read once.
bool gen_mem_fileline_profiling_is_on();

// Builds the table of stages, once per process. A malformed stage file is an internal error.
void gen_mem_fileline_profiling_init();

// `path` joins the names from the root with "::".
void gen_mem_fileline_profiling_on_bin_open(const std::string& path);

void gen_mem_fileline_profiling_dump_stage();
void gen_mem_fileline_profiling_finalize();

namespace GEN_PB {

// Allocated bytes, as the memory manager counts them.
struct INTERVAL_MEMORY {
    int64_t at_open = 0;
    int64_t at_close = 0;
    int64_t peak = 0;
};

// Tell the memory manager of a bin's interval, and run the detailed tracking when `given_name`, the name in the open
// or close call, is selected for it. The end also updates the bin's memory figures.
void begin_memory_accounting(const GEN_PB_IMPL& bin, const char* given_name);
INTERVAL_MEMORY end_memory_accounting(GEN_PB_IMPL& bin, const char* given_name);

// Fills in the allocator's four figures, which are 0 for a program that does not run on tcmalloc.
void read_allocator_figures(GEN_PB_MEASURES& measures);

}  // namespace GEN_PB
