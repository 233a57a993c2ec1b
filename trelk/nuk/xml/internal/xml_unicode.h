// Conversions between Xerces-C's UTF-16 and our UTF-8. Xerces-C's own follow the user's locale; these do not.
// What is not valid becomes U+FFFD.
#pragma once

#include <span>
#include <string>
#include <string_view>

inline constexpr size_t XML_MAX_BYTES_PER_UNIT = 3;

// Returns the size of the converted text. The output holds it, with a NUL, only when it is larger than that.
size_t xml_to_utf8(std::u16string_view text, std::span<char> output);

std::u16string xml_to_utf16(std::string_view text);
