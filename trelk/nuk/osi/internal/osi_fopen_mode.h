#pragma once

#include <string_view>

struct OSI_FOPEN_MODE {
    int flags = 0;  // OSI_O_*, as far as the mode was read
    bool is_valid = true;
};

OSI_FOPEN_MODE osi_parse_fopen_mode(std::string_view mode);
