// The wide form of path texts, which osi_native_path.h declares.
#include <boost/locale/utf.hpp>
#include <iterator>

#include "trelk/nuk/osi/osi_native_path.h"

namespace {

namespace utf = boost::locale::utf;
using UTF8 = utf::utf_traits<char>;

// Valid UTF-8 never yields a surrogate, so these code points are free to carry stray bytes.
constexpr utf::code_point STRAY_BYTE_BASE = 0xDC00;
constexpr utf::code_point REPLACEMENT_CHARACTER = 0xFFFD;

bool is_stray_byte(utf::code_point code) {
    return code >= STRAY_BYTE_BASE + 0x80 && code <= STRAY_BYTE_BASE + 0xFF;
}

}  // namespace

std::wstring osi_to_wide(std::string_view bytes) {
    std::wstring wide;
    wide.reserve(bytes.size());
    for (auto position = bytes.begin(); position != bytes.end();) {
        const auto start = position;
        utf::code_point code = UTF8::decode(position, bytes.end());
        if (code == utf::illegal || code == utf::incomplete) {
            code = STRAY_BYTE_BASE + static_cast<unsigned char>(*start);
            position = start + 1;
        }
        wide += static_cast<wchar_t>(code);
    }
    return wide;
}

std::string osi_to_bytes(std::wstring_view wide) {
    std::string bytes;
    bytes.reserve(wide.size());
    for (const utf::code_point code : wide) {
        if (is_stray_byte(code)) {
            bytes += static_cast<char>(code - STRAY_BYTE_BASE);
        } else {
            UTF8::encode(utf::is_valid_codepoint(code) ? code : REPLACEMENT_CHARACTER, std::back_inserter(bytes));
        }
    }
    return bytes;
}
