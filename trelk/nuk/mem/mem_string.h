#pragma once

// Building text in a std::string. All functions are thread-safe as long as the strings differ.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

#include "trelk/nuk/mem/mem_export.h"

namespace MEM_DETAIL {

// Replaces *out by the printf-formatted text, of any length. An argument may point into *out.
// A null string or format, or a format that the C library rejects, changes nothing.
MEM_EXPORT void stl_raw_sprintf(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace MEM_DETAIL

// stl_raw_sprintf with an argument list, which is not consumed. The size prefix "I64" is read as "ll".
MEM_EXPORT void stl_vsprintf(std::string* out, const char* format, va_list args) __attribute__((format(printf, 2, 0)));

// The argument of stl_output's %Z: characters that need no terminator. They are wchar_t for %wZ.
struct MEM_COUNTED_STRING {
    std::uint16_t length;          // in bytes
    std::uint16_t maximum_length;  // in bytes
    const void* characters;
};

// Appends the formatted text to *out, leaves `args` after the last argument used and returns the bytes appended. A text
// of INT_MAX bytes or more, or a width or precision beyond INT_MAX, is refused before any of it is made: -1 with
// errno EOVERFLOW, and *out as it was.
//
// This is the engine behind message texts, and it is not printf:
//   - "l" reads 32 bits; "ll" and "I64" read 64;
//   - %e, %f and %g all print fixed-point, and always with a decimal point;
//   - %p is sixteen upper-case digits;
//   - %S, %C, %ls and %lc take wide characters and write UTF-8;
//   - a conversion it does not know loses its beginning: "%zu" gives "zu".
MEM_EXPORT int stl_output(std::string* out, const char* format, va_list& args);

// Change the case of ASCII letters in place, whatever the locale, and return `text`.
MEM_EXPORT std::string& stl_tolower(std::string& text);
MEM_EXPORT std::string& stl_toupper(std::string& text);

// The text as one JSON string, quotes included, on one line. Bytes that are not UTF-8 become U+FFFD.
MEM_EXPORT std::string stl_json_quoted(std::string_view text);
