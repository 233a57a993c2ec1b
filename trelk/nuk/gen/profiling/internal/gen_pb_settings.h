#pragma once

#include <string>

// What the settings ask of the profile bins. GEN_PROFILE_BINS::initialize reads them.
namespace GEN_PB {

// The obfuscation map under which the texts of the bins are disguised.
inline const std::string OBFUSCATION_MAP_NAME = "gen_profile_bins";

extern bool s_debug_bins;             // trace every open and close on standard error
extern bool s_show_ignored_warnings;  // warn about opens inside an ignored bin
extern bool s_print_bins;             // write the report files
extern bool s_obfuscate_bins;
extern bool s_log_open_close;  // write the open/close log, provided that s_print_bins is on too
extern bool s_tcmalloc_stats;  // report the allocator's memory figures in place of the memory manager's

void read_switches(bool full_diagnostics);

// Compiles the expressions that select bins by name, and refuses those that need a profiler which is not built in.
void read_expressions();
void clear_expressions();

// True when some expression needs to see the name of a bin that closes.
bool selects_bins_by_name();

// True when the bin of that name, which may be null, gets detailed memory tracking.
bool wants_detailed_memory_tracking(const char* name);

}  // namespace GEN_PB
