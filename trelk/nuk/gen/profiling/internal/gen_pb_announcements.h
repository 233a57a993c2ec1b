#pragma once

#include <string>

#include "trelk/nuk/gen/profiling/internal/gen_profile_bins_mem.h"

class GEN_PB_IMPL;

// The lines that tell of a bin's opening and closing while the program runs: debug messages and the open/close log
// for a named bin, information messages for a numbered step.
namespace GEN_PB {

// Creates the open/close log if the settings ask for one.
void begin_open_close_log(const std::string& executable_name);
void end_open_close_log();

void announce_open(const GEN_PB_IMPL& bin);
void announce_close(const GEN_PB_IMPL& bin, const INTERVAL_MEMORY& memory);

}  // namespace GEN_PB
