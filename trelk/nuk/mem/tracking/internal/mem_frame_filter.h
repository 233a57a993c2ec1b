#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "trelk/nuk/mem/tracking/mem_tracking_records.h"

// Tells the code that asked for memory from the allocators and containers that fetched it.
class MEM_FRAME_FILTER {
public:
    // Adds the filters of the file that the setting "mem_user_defined_filters_file" names, if any.
    // Faults in the file are debug messages.
    void read_user_filters();

    bool accepts_module(std::string_view module) const;
    bool accepts_source(const MEM_SYMBOL& frame) const;

private:
    // False for a faulty line.
    bool read_filter_line(const std::string& line, int line_number);

    // Beginnings of the names that are passed over.
    std::vector<std::string> m_user_modules;
    std::vector<std::string> m_user_files;
    std::vector<std::string> m_user_functions;
};
