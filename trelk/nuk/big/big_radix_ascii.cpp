#include <charconv>
#include <climits>

#include "trelk/nuk/big/big_radix.h"
#include "trelk/nuk/big/internal/big_bit_text.h"
#include "trelk/nuk/big/internal/big_common.h"
#include "trelk/nuk/big/internal/big_debug.h"
#include "trelk/nuk/gen/text/gen_ascii.h"

namespace {

bool needs_escape(char c) {
    return c == '[' || c == '\\' || c == ']';
}

BIG_ASCII_CHECK_RESULT read_bracketed(std::string_view content, unsigned char& byte) {
    if (content.empty()) {
        return BIG_ASCII_EMPTY_BRACKETS;
    }
    if (content.size() == 1 && gen_ascii_isspace(content[0])) {
        byte = ' ';
        return BIG_ASCII_LEGAL;
    }
    if (content.find_first_not_of(BIG_DIGITS) != std::string_view::npos) {
        return BIG_ASCII_NOT_A_NUMBER;
    }
    const bool fits = std::from_chars(content.data(), content.data() + content.size(), byte).ec == std::errc();
    return fits ? BIG_ASCII_LEGAL : BIG_ASCII_NUMBER_OUT_OF_RANGE;
}

// Reads the byte that begins at `at` and leaves `at` on its last character.
BIG_ASCII_CHECK_RESULT read_byte(std::string_view text, size_t& at, unsigned char& byte, std::string_view& bracketed) {
    byte = text[at];
    if (byte == '\\') {
        byte = ++at < text.size() ? text[at] : '\0';
        return needs_escape(static_cast<char>(byte)) ? BIG_ASCII_LEGAL : BIG_ASCII_BAD_ESCAPE;
    }
    if (byte == '[') {
        const size_t first = at + 1;
        at = text.find(']', first);
        bracketed = text.substr(first, at - first);
        return at == std::string_view::npos ? BIG_ASCII_UNCLOSED_BRACKET : read_bracketed(bracketed, byte);
    }
    if (byte == ']' && (at == 0 || text[at - 1] != '\\')) {
        return BIG_ASCII_UNESCAPED_BRACKET;
    }
    if (!big_char_is_printable(text[at])) {
        big_debug("Default non printable character to NULL");
        byte = 0;
    }
    return BIG_ASCII_LEGAL;
}

}  // namespace

BIG_ASCII_READING big_ascii_to_bits(std::string_view text) {
    BIG_ASCII_READING reading;
    for (size_t at = 0; at < text.size() && reading.result == BIG_ASCII_LEGAL; ++at) {
        unsigned char byte = 0;
        reading.result = read_byte(text, at, byte, reading.bracketed);
        big_append_bits(reading.bits, byte, CHAR_BIT);
    }
    return reading;
}

std::string big_bits_to_ascii(std::string_view bits) {
    std::string text;
    big_for_each_group(bits, CHAR_BIT, [&](std::string_view group) {
        const uint32_t byte = big_value_of_bits(group);
        const auto c = static_cast<char>(byte);
        if (c == ' ') {
            text += "[ ]";
        } else if (!big_char_is_printable(c)) {
            text += '[' + std::to_string(byte) + ']';
        } else {
            text += needs_escape(c) ? std::string{'\\', c} : std::string{c};
        }
    });
    return text;
}

void big_validate_ascii_string(const std::string& text, std::string* offending_text, BIG_ASCII_CHECK_RESULT* result) {
    const BIG_ASCII_READING reading = big_ascii_to_bits(text);
    *result = reading.result;
    if (reading.result == BIG_ASCII_NUMBER_OUT_OF_RANGE || reading.result == BIG_ASCII_NOT_A_NUMBER) {
        *offending_text = reading.bracketed;
    }
}

bool big_char_is_printable(char c) {
    return c >= ' ' && c <= '~';
}
