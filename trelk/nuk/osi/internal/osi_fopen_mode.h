#pragma once

#include <string_view>

// The letters of an osi_fopen mode and its optional ", ccs=<encoding>", read into OSI_O_ flags. Letters that mean
// nothing here are skipped; one that contradicts an earlier one, or an unknown encoding, makes the mode invalid.
struct OSI_FOPEN_MODE {
    int flags = 0;  // OSI_O_*, as far as the mode was read
    bool is_valid = true;
};

OSI_FOPEN_MODE osi_parse_fopen_mode(std::string_view mode);
