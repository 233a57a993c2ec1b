#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/gen/text/gen_string.h"

// The trimmed value, if the line is a header of that name in any letter case (HTTP/2 sends lower case).
inline std::optional<std::string> curl_header_value(std::string_view line, std::string_view name) {
    if (line.find(':') != name.size() || gen_strnicmp(line.data(), name.data(), name.size()) != 0) {
        return std::nullopt;
    }
    return gen_remove_leading_and_trailing_white_spaces(std::string(line.substr(name.size() + 1)));
}
