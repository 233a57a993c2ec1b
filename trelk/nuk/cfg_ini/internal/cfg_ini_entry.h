#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One INI variable. Its readings are parsed when it is set, so that queries need not.
struct CFG_INI_ENTRY {
    void assign(const std::string& text);

    // Passes one of the readings on, noting that the variable was of use if it is valid.
    template <typename T>
    std::optional<T> use(const std::optional<T>& reading) {
        used = used || reading.has_value();
        return reading;
    }

    std::string value;
    uint64_t access_count = 0;
    std::optional<bool> bool_value;
    std::optional<int> int_value;
    std::optional<unsigned> uint_value;
    bool used = false;      // a query has found a usable reading since the last set
    bool external = false;  // set by the main file or by inline variables
};

std::optional<bool> cfg_parse_bool(const std::string& text);

// What strtod makes of `text` in the "C" locale, and whether it used all of it.
struct CFG_FLOATING_READING {
    double value;
    bool complete;
};
CFG_FLOATING_READING cfg_parse_double(const std::string& text);
