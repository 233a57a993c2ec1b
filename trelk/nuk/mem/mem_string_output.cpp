// The formatting engine behind stl_output.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string_view>

#include "trelk/nuk/mem/mem_string.h"

namespace {

enum STATE : std::uint8_t { NORMAL, PERCENT, FLAG, WIDTH, DOT, PRECISION, SIZE, TYPE, STATE_COUNT };

struct BYTE_CLASS {
    std::string_view bytes;
    STATE next[STATE_COUNT];  // by the current state
};

// Any other byte leads to NORMAL.
// clang-format off
constexpr BYTE_CLASS BYTE_CLASSES[] = {
    //                        NORMAL   PERCENT FLAG    WIDTH   DOT        PRECISION  SIZE    TYPE
    {"%",                    {PERCENT, NORMAL, NORMAL, NORMAL, NORMAL,    NORMAL,    NORMAL, PERCENT}},
    {".",                    {NORMAL,  DOT,    DOT,    DOT,    NORMAL,    NORMAL,    NORMAL, NORMAL}},
    {"*",                    {NORMAL,  WIDTH,  WIDTH,  NORMAL, PRECISION, NORMAL,    NORMAL, NORMAL}},
    {"0",                    {NORMAL,  FLAG,   FLAG,   WIDTH,  PRECISION, PRECISION, NORMAL, NORMAL}},
    {"123456789",            {NORMAL,  WIDTH,  WIDTH,  WIDTH,  PRECISION, PRECISION, NORMAL, NORMAL}},
    {" #+-",                 {NORMAL,  FLAG,   FLAG,   NORMAL, NORMAL,    NORMAL,    NORMAL, NORMAL}},
    {"FILNhlw",              {NORMAL,  SIZE,   SIZE,   SIZE,   SIZE,      SIZE,      SIZE,   NORMAL}},
    {"BCEGSXZcdefginopsux",  {NORMAL,  TYPE,   TYPE,   TYPE,   TYPE,      TYPE,      TYPE,   NORMAL}},
};
// clang-format on

constexpr int NO_PRECISION = -1;
constexpr int POINTER_DIGITS = 16;
constexpr int DEFAULT_DECIMALS = 6;
constexpr int MAX_EXACT_DECIMALS = 1074;  // every double ends within so many places
constexpr int MAX_WHOLE_DIGITS = 309;
constexpr std::size_t MAX_FLOAT_TEXT = 511;
constexpr std::string_view NULL_TEXT = "(null)";

STATE next_state(STATE state, char byte) {
    if (state == NORMAL && byte != '%') {
        return NORMAL;
    }
    for (const BYTE_CLASS& byte_class : BYTE_CLASSES) {
        if (byte_class.bytes.find(byte) != std::string_view::npos) {
            return byte_class.next[state];
        }
    }
    return NORMAL;
}

// Sets `too_large` when the number grows beyond INT_MAX.
int with_digit(int number, char digit, bool& too_large) {
    const long long grown = number * 10LL + (digit - '0');
    too_large |= grown > INT_MAX;
    return static_cast<int>(std::clamp<long long>(grown, NO_PRECISION, INT_MAX));
}

// False, with nothing appended, for a value that is no character.
bool append_utf8(std::string& out, std::uint32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return false;
    }
    constexpr std::uint32_t LEAD_BITS[] = {0x00, 0xC0, 0xE0, 0xF0};
    const int trailing = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
    out += static_cast<char>(LEAD_BITS[trailing] | (code >> (6 * trailing)));
    for (int shift = 6 * (trailing - 1); shift >= 0; shift -= 6) {
        out += static_cast<char>(0x80 | ((code >> shift) & 0x3F));
    }
    return true;
}

struct CONVERSION {
    bool blank = false;
    bool alternate = false;
    bool plus = false;
    bool left = false;
    bool zero_pad = false;
    bool is_short = false;
    bool is_long = false;
    bool is_64_bit = false;
    bool wide = false;
    int width = 0;
    int precision = NO_PRECISION;
};

class FORMATTER {
public:
    explicit FORMATTER(va_list& args) : m_args(args) {}

    // Nothing when the text would reach INT_MAX bytes or a number in the format exceeds INT_MAX.
    std::optional<std::string> format(std::string_view format) && {
        m_rest = format;
        while (!m_rest.empty() && !m_too_large) {
            const char byte = m_rest.front();
            m_rest.remove_prefix(1);
            m_state = next_state(m_state, byte);
            act_on(byte);
        }
        if (m_too_large) {
            return std::nullopt;
        }
        return std::move(m_text);
    }

private:
    // Whether `more` bytes still leave the text below INT_MAX, so that its length is an int that a caller can tell
    // from a refusal. Else the formatting ends.
    bool has_room_for(std::size_t more) {
        m_too_large |= more >= static_cast<std::size_t>(INT_MAX) - m_text.size();
        return !m_too_large;
    }

    void act_on(char byte) {
        switch (m_state) {
            case PERCENT:
                m_spec = {};
                break;
            case FLAG:
                read_flag(byte);
                break;
            case WIDTH:
                read_width(byte);
                break;
            case DOT:
                m_spec.precision = 0;
                break;
            case PRECISION:
                m_spec.precision = byte == '*' ? std::max(va_arg(m_args, int), NO_PRECISION)
                                               : with_digit(m_spec.precision, byte, m_too_large);
                break;
            case SIZE:
                read_size(byte);
                break;
            case TYPE:
                convert(byte);
                break;
            default:
                m_text += byte;
        }
    }

    bool consume(std::string_view bytes) {
        const bool found = m_rest.starts_with(bytes);
        m_rest.remove_prefix(found ? bytes.size() : 0);
        return found;
    }

    void read_flag(char byte) {
        m_spec.blank |= byte == ' ';
        m_spec.alternate |= byte == '#';
        m_spec.plus |= byte == '+';
        m_spec.left |= byte == '-';
        m_spec.zero_pad |= byte == '0';
    }

    void read_width(char byte) {
        if (byte != '*') {
            m_spec.width = with_digit(m_spec.width, byte, m_too_large);
            return;
        }
        const int width = va_arg(m_args, int);
        m_too_large |= width == INT_MIN;  // its size is no int
        m_spec.left |= width < 0;
        m_spec.width = std::abs(std::max(width, -INT_MAX));
    }

    void read_size(char byte) {
        if ((byte == 'l' && consume("l")) || (byte == 'I' && consume("64"))) {
            m_spec.is_64_bit = true;
        } else if (byte == 'I') {
            m_text += byte;
            m_state = NORMAL;
        } else {
            m_spec.is_short |= byte == 'h';
            m_spec.is_long |= byte == 'l';
            m_spec.wide |= byte == 'w';
        }
    }

    void convert(char letter) {
        switch (letter) {
            case 'd':
            case 'i':
                return write_signed();
            case 'u':
                return write_padded("", digits(next_unsigned(), 10));
            case 'o':
                return write_octal();
            case 'x':
            case 'X':
                return write_hexadecimal(next_unsigned(), letter == 'X');
            case 'p':
                m_spec.precision = POINTER_DIGITS;
                return write_hexadecimal(reinterpret_cast<std::uintptr_t>(va_arg(m_args, void*)), true);
            case 'c':
            case 'C':
                return write_character(is_wide(letter == 'C'));
            case 's':
            case 'S':
                return write_string(is_wide(letter == 'S'));
            case 'Z':
                return write_counted_string();
            case 'n':
                return store_count();
            case 'B':  // reserved: no argument and no text
                return;
            default:
                return write_float(letter);
        }
    }

    bool is_wide(bool by_default) const { return m_spec.is_long || m_spec.wide || (by_default && !m_spec.is_short); }

    std::uint64_t next_unsigned() {
        if (m_spec.is_64_bit) {
            return va_arg(m_args, std::uint64_t);
        }
        const std::uint32_t value = va_arg(m_args, std::uint32_t);
        return m_spec.is_short ? static_cast<std::uint16_t>(value) : value;
    }

    std::int64_t next_signed() {
        const std::uint64_t bits = next_unsigned();
        if (m_spec.is_64_bit) {
            return static_cast<std::int64_t>(bits);
        }
        return m_spec.is_short ? static_cast<std::int16_t>(bits) : static_cast<std::int32_t>(bits);
    }

    std::string_view sign(bool negative) const {
        if (negative) {
            return "-";
        }
        return m_spec.plus ? "+" : m_spec.blank ? " " : "";
    }

    // The precision is the least number of digits, and takes over from the zero-pad flag.
    std::string digits(std::uint64_t value, int base) {
        m_spec.zero_pad &= m_spec.precision == NO_PRECISION;
        const auto least = static_cast<std::size_t>(m_spec.precision == NO_PRECISION ? 1 : m_spec.precision);
        if (!has_room_for(least)) {
            return "";
        }
        char buffer[64];
        std::string text(buffer, value == 0 ? buffer : std::to_chars(buffer, std::end(buffer), value, base).ptr);
        text.insert(0, least - std::min(least, text.size()), '0');
        return text;
    }

    void write_signed() {
        const std::int64_t value = next_signed();
        const auto bits = static_cast<std::uint64_t>(value);
        write_padded(sign(value < 0), digits(value < 0 ? 0 - bits : bits, 10));
    }

    void write_octal() {
        const std::string text = digits(next_unsigned(), 8);
        write_padded(m_spec.alternate && !text.starts_with('0') ? "0" : "", text);
    }

    void write_hexadecimal(std::uint64_t value, bool upper_case) {
        std::string text = digits(value, 16);
        const std::string_view prefix = upper_case ? "0X" : "0x";
        write_padded(m_spec.alternate && value != 0 ? prefix : "", upper_case ? stl_toupper(text) : text);
    }

    void write_float(char letter) {
        const double value = va_arg(m_args, double);
        int decimals =
            m_spec.precision == NO_PRECISION ? DEFAULT_DECIMALS : std::min(m_spec.precision, MAX_EXACT_DECIMALS);
        if (decimals == 0 && (letter == 'g' || letter == 'G')) {
            decimals = 1;
        }
        char buffer[MAX_WHOLE_DIGITS + MAX_EXACT_DECIMALS + sizeof "-."];
        char* end = std::to_chars(buffer, std::end(buffer) - 1, value, std::chars_format::fixed, decimals).ptr;
        if (decimals == 0 && std::isfinite(value)) {
            *end++ = '.';
        }
        const std::string_view text = std::string_view(buffer, end).substr(0, MAX_FLOAT_TEXT);
        const bool negative = text.starts_with('-');
        write_padded(sign(negative), text.substr(negative ? 1 : 0));
    }

    void write_character(bool wide) {
        const std::uint32_t code = va_arg(m_args, std::uint32_t);
        std::string text;
        if (!wide) {
            text += static_cast<char>(code);
        } else if (!append_utf8(text, code)) {
            return;
        }
        write_padded("", text);
    }

    void write_string(bool wide) {
        const void* characters = va_arg(m_args, const void*);
        const auto limit = static_cast<std::size_t>(m_spec.precision == NO_PRECISION ? INT_MAX : m_spec.precision);
        if (characters == nullptr) {
            write_padded("", NULL_TEXT.substr(0, limit));
        } else if (wide) {
            const auto* text = static_cast<const wchar_t*>(characters);
            write_wide({text, wcsnlen(text, limit)});
        } else {
            const auto* text = static_cast<const char*>(characters);
            write_padded("", {text, strnlen(text, limit)});
        }
    }

    void write_counted_string() {
        const auto* record = va_arg(m_args, const MEM_COUNTED_STRING*);
        if (record == nullptr || record->characters == nullptr) {
            write_padded("", NULL_TEXT);
        } else if (m_spec.wide) {
            write_wide({static_cast<const wchar_t*>(record->characters), record->length / sizeof(wchar_t)});
        } else {
            write_padded("", {static_cast<const char*>(record->characters), record->length});
        }
    }

    void store_count() {
        void* count = va_arg(m_args, void*);
        if (m_spec.is_short && !m_spec.is_long) {
            *static_cast<std::int16_t*>(count) = static_cast<std::int16_t>(m_text.size());
        } else {
            *static_cast<int*>(count) = static_cast<int>(m_text.size());
        }
    }

    void write_wide(std::wstring_view characters) {
        std::string text;
        for (const wchar_t character : characters) {
            if (!append_utf8(text, static_cast<std::uint32_t>(character))) {
                break;
            }
        }
        write_padded("", text, characters.size());
    }

    void write_padded(std::string_view prefix, std::string_view text) { write_padded(prefix, text, text.size()); }

    void write_padded(std::string_view prefix, std::string_view text, std::size_t characters) {
        const auto width = static_cast<std::size_t>(m_spec.width);
        const std::size_t padding = width - std::min(width, prefix.size() + characters);
        if (!has_room_for(prefix.size() + text.size() + padding)) {
            return;
        }
        if (m_spec.left) {
            m_text.append(prefix).append(text).append(padding, ' ');
        } else if (m_spec.zero_pad) {
            m_text.append(prefix).append(padding, '0').append(text);
        } else {
            m_text.append(padding, ' ').append(prefix).append(text);
        }
    }

    va_list& m_args;
    std::string_view m_rest;
    STATE m_state = NORMAL;
    CONVERSION m_spec;
    std::string m_text;
    bool m_too_large = false;
};

}  // namespace

int stl_output(std::string* out, const char* format, va_list& args) {
    if (out == nullptr || format == nullptr) {
        return 0;
    }
    const std::optional<std::string> text = FORMATTER(args).format(format);
    if (!text) {
        errno = EOVERFLOW;
        return -1;
    }
    out->append(*text);
    return static_cast<int>(text->size());
}
