#pragma once

// Profile bins name the phase a program is in, and tags group them; allocations are charged to the current ones.
// There is one stack of bins for the process: open and close them in nested order across all threads.

#include <cstdint>
#include <string>

#include "trelk/nuk/mem/mem_export.h"

// An empty tag keeps the current one. The bin is reported as "<tag>::<name>".
MEM_EXPORT void mem_open_profile_bin(const std::string& name, const std::string& tag);

// Closes the innermost bin; a tag other than the one it was opened with is an internal error.
// The three results are 0 unless mem_get_tbb_memory_tracking_enabled().
MEM_EXPORT void mem_close_profile_bin(const std::string& tag, std::uint64_t* bytes_at_open, std::uint64_t* bytes_now,
                                      std::uint64_t* local_peak_bytes);

// Labels the rows of the per-module timeline from now on.
MEM_EXPORT void mem_set_timeline_label(const std::string& label);

// Stops, for good, the use of tags as timeline labels.
MEM_EXPORT void mem_disable_profile_bin_tag_timeline_labels();
