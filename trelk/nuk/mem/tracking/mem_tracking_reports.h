#pragma once

// The tables of allocation tracking as tab-separated text. Thread-safe; writing them is not itself tracked.

#include <iosfwd>

#include "trelk/nuk/mem/mem_export.h"

// Stops tracking and writes the selected reports into the current directory. Runs by itself at exit.
MEM_EXPORT void mem_shutdown_tbb_tracking();

// These return true.
MEM_EXPORT bool mem_dump_tbb_fileline_tracking(std::ostream& out);
MEM_EXPORT bool mem_dump_tbb_subsystem_tracking(std::ostream& out);
MEM_EXPORT bool mem_dump_tbb_profile_bin_stats_tracking(std::ostream& out);
MEM_EXPORT bool mem_dump_tbb_profile_bin_tag_stats_tracking(std::ostream& out);
MEM_EXPORT bool mem_dump_tbb_profile_bin_tag_timeline_tracking(std::ostream& summary, std::ostream& detailed);

// The current bytes of each module over time. False, with nothing written, when a stream has already failed.
MEM_EXPORT bool mem_dump_tbb_module_tracking(std::ostream& summary, std::ostream& detailed);
