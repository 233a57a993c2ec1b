#pragma once

#include <string>

#include "trelk/h/gen_format_guard.h"

namespace GEN_PB {

// Post a finished text under a bin's group.
void post_debug(const std::string& group, const std::string& text);
void post_info(const std::string& group, const std::string& text);

// A debug message of this library. Unlike with printf, its decimal points do not follow the user's locale.
template <class... ARGUMENTS>
void debug(const char* format, const ARGUMENTS&... arguments) {
    post_debug("GEN", gen_format_guard(format, arguments...));
}

}  // namespace GEN_PB
