#pragma once

// The texts of the reports. The callers have blocked their thread's tracking.

#include <string>

#include "trelk/nuk/mem/tracking/internal/mem_tbb_tracker_timelines.h"

struct MEM_TIMELINE_TEXT {
    std::string summary;   // the largest series, and the sum of the others
    std::string detailed;  // every series
};

enum class MEM_REPORT_UNIT { BYTES, MIB };

std::string mem_fileline_text();
std::string mem_subsystem_text();
std::string mem_auxiliary_timeline_text();
std::string mem_bin_stats_text(MEM_REPORT_UNIT unit);
std::string mem_tag_stats_text(MEM_REPORT_UNIT unit);
std::string mem_leak_text();
std::string mem_fast_leak_text(const std::string& executable);
std::string mem_skipped_sites_text();

MEM_TIMELINE_TEXT mem_module_timeline_text(MEM_MODULE_TIMELINE::FIGURE figure);
MEM_TIMELINE_TEXT mem_bin_timeline_text();
