#include "trelk/nuk/xml/internal/xml_unicode.h"

#include <unicode/ustring.h>

#include <cstdint>

namespace {

constexpr UChar32 REPLACEMENT = 0xFFFD;

}  // namespace

size_t xml_to_utf8(std::u16string_view text, std::span<char> output) {
    int32_t size = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(output.data(), static_cast<int32_t>(output.size()), &size, text.data(),
                       static_cast<int32_t>(text.size()), REPLACEMENT, nullptr, &status);
    return size;
}

std::u16string xml_to_utf16(std::string_view text) {
    std::u16string units(text.size(), u'\0');
    int32_t size = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &size, text.data(),
                         static_cast<int32_t>(text.size()), REPLACEMENT, nullptr, &status);
    units.resize(size);
    return units;
}
