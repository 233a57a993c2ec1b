#pragma once

#include <fmt/printf.h>
#include <string>

#include "trelk/nuk/gen/gen_export.h"

// The body of gen_format_guard; both lists hold the same arguments.
GEN_EXPORT std::string gen_vformat_guard(const char* format, fmt::printf_args arguments,
                                         fmt::format_args plain_arguments);

// Type-safe printf-style formatting for diagnostics, which must not fail in their turn: when the arguments do not
// fit the format, the result is a report that shows the format and every argument.
//
//     gen_format_guard("%s has %d rows", name, count)
template <class... ARGUMENTS>
std::string gen_format_guard(const char* format, const ARGUMENTS&... arguments) {
    return gen_vformat_guard(format, fmt::make_printf_args(arguments...), fmt::make_format_args(arguments...));
}
