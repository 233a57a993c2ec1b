#include "trelk/nuk/gen/text/internal/gen_message_conversion.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <iterator>

#include "trelk/nuk/gen/text/internal/gen_characters.h"

namespace {

using CONVERSION = GEN_MESSAGE_CONVERSION;

constexpr int MAX_NUMBER_DIGITS = 4;
constexpr std::string_view TYPES = "diuoxXcs";
constexpr std::string_view NULL_TEXT = "(null)";

constexpr struct {
    char byte;
    bool CONVERSION::*is_set;
} FLAGS[] = {
    {' ', &CONVERSION::blank}, {'#', &CONVERSION::alternate}, {'+', &CONVERSION::plus},
    {'-', &CONVERSION::left},  {'0', &CONVERSION::zero_pad},
};

bool read_flag(char byte, CONVERSION& read) {
    for (const auto& [flag, is_set] : FLAGS) {
        if (byte == flag) {
            read.*is_set = true;
            return true;
        }
    }
    return false;
}

// Reads the decimal number at `cursor`, if any, into `number`; false when it has too many digits.
bool read_number(const char*& cursor, int& number) {
    for (int digits = 0; gen_is_digit(*cursor); ++cursor) {
        if (++digits > MAX_NUMBER_DIGITS) {
            return false;
        }
        number = number * 10 + (*cursor - '0');
    }
    return true;
}

// Reads the size prefix at `cursor`, if any.
CONVERSION::SIZE read_size(const char*& cursor) {
    switch (*cursor) {
        case 'h':
            ++cursor;
            return CONVERSION::SHORT;
        case 'l':
            ++cursor;
            if (*cursor != 'l') {
                return CONVERSION::LONG;
            }
            ++cursor;
            return CONVERSION::LONG_LONG;
        case 'I':
            if (cursor[1] != '6' || cursor[2] != '4') {
                return CONVERSION::PLAIN;  // then 'I' stands where the type should, and the conversion is not common
            }
            cursor += 3;
            return CONVERSION::LONG_LONG;
        default:
            return CONVERSION::PLAIN;
    }
}

std::uint64_t next_unsigned(const CONVERSION& conversion, va_list& arguments) {
    if (conversion.size == CONVERSION::LONG_LONG) {
        return va_arg(arguments, std::uint64_t);
    }
    const std::uint32_t value = va_arg(arguments, std::uint32_t);
    return conversion.size == CONVERSION::SHORT ? static_cast<std::uint16_t>(value) : value;
}

std::int64_t next_signed(const CONVERSION& conversion, va_list& arguments) {
    const std::uint64_t bits = next_unsigned(conversion, arguments);
    switch (conversion.size) {
        case CONVERSION::LONG_LONG:
            return static_cast<std::int64_t>(bits);
        case CONVERSION::SHORT:
            return static_cast<std::int16_t>(bits);
        default:
            return static_cast<std::int32_t>(bits);
    }
}

// Appends the prefix, `zeros` zero digits and the body in a field of the conversion's width.
void append_field(std::string& text, const CONVERSION& conversion, bool zero_pad, std::string_view prefix,
                  std::size_t zeros, std::string_view body) {
    const auto width = static_cast<std::size_t>(conversion.width);
    const std::size_t padding = width - std::min(width, prefix.size() + zeros + body.size());
    if (padding + zeros == 0) {
        text.append(prefix).append(body);
    } else if (conversion.left) {
        text.append(prefix).append(zeros, '0').append(body).append(padding, ' ');
    } else if (zero_pad) {
        text.append(prefix).append(padding + zeros, '0').append(body);
    } else {
        text.append(padding, ' ').append(prefix).append(zeros, '0').append(body);
    }
}

// The precision is the least number of digits, and takes over from the zero-pad flag. Zero has no digits of its own,
// so that a precision of 0 prints nothing for it.
void append_number(std::string& text, const CONVERSION& conversion, std::uint64_t value, std::string_view prefix) {
    const int base = conversion.type == 'o' ? 8 : conversion.type == 'x' || conversion.type == 'X' ? 16 : 10;
    char buffer[24];  // 22 octal digits at most
    char* end = value == 0 ? buffer : std::to_chars(buffer, std::end(buffer), value, base).ptr;
    if (conversion.type == 'X') {
        std::transform(buffer, end, buffer, [](char c) { return static_cast<char>(gen_fold_to_upper(c)); });
    }
    const auto digits = static_cast<std::size_t>(end - buffer);
    const auto least = static_cast<std::size_t>(conversion.precision < 0 ? 1 : conversion.precision);
    const std::size_t zeros = least - std::min(least, digits);
    if (conversion.type == 'o' && conversion.alternate && zeros == 0) {
        prefix = "0";  // unless the digits already begin with one
    }
    append_field(text, conversion, conversion.zero_pad && conversion.precision < 0, prefix, zeros, {buffer, end});
}

void append_signed(std::string& text, const CONVERSION& conversion, va_list& arguments) {
    const std::int64_t value = next_signed(conversion, arguments);
    const auto bits = static_cast<std::uint64_t>(value);
    const std::string_view sign = value < 0 ? "-" : conversion.plus ? "+" : conversion.blank ? " " : "";
    append_number(text, conversion, value < 0 ? 0 - bits : bits, sign);
}

void append_hexadecimal(std::string& text, const CONVERSION& conversion, va_list& arguments) {
    const std::uint64_t value = next_unsigned(conversion, arguments);
    const bool has_prefix = conversion.alternate && value != 0;
    append_number(text, conversion, value, !has_prefix ? "" : conversion.type == 'X' ? "0X" : "0x");
}

void append_string(std::string& text, const CONVERSION& conversion, va_list& arguments) {
    const auto* characters = va_arg(arguments, const char*);
    const auto limit = static_cast<std::size_t>(conversion.precision < 0 ? INT_MAX : conversion.precision);
    const std::string_view body =
        characters == nullptr ? NULL_TEXT.substr(0, limit) : std::string_view(characters, strnlen(characters, limit));
    append_field(text, conversion, conversion.zero_pad, "", 0, body);
}

}  // namespace

bool gen_read_message_conversion(const char* conversion, GEN_MESSAGE_CONVERSION& read) {
    read = {};
    const char* cursor = conversion;
    while (read_flag(*cursor, read)) {
        ++cursor;
    }
    if (!read_number(cursor, read.width)) {
        return false;
    }
    if (*cursor == '.') {
        read.precision = 0;
        if (!read_number(++cursor, read.precision)) {
            return false;
        }
    }
    read.size = read_size(cursor);
    read.type = *cursor;
    if (read.type == '\0' || cursor[1] != '\0' || TYPES.find(read.type) == std::string_view::npos) {
        return false;
    }
    return read.size != CONVERSION::LONG || (read.type != 'c' && read.type != 's');
}

void gen_append_message_argument(std::string& text, const GEN_MESSAGE_CONVERSION& conversion, va_list& arguments) {
    switch (conversion.type) {
        case 'd':
        case 'i':
            return append_signed(text, conversion, arguments);
        case 'x':
        case 'X':
            return append_hexadecimal(text, conversion, arguments);
        case 'c': {
            const auto character = static_cast<char>(va_arg(arguments, std::uint32_t));
            return append_field(text, conversion, conversion.zero_pad, "", 0, {&character, 1});
        }
        case 's':
            return append_string(text, conversion, arguments);
        default:  // u and o
            return append_number(text, conversion, next_unsigned(conversion, arguments), "");
    }
}

void gen_skip_message_argument(const GEN_MESSAGE_CONVERSION& conversion, va_list& arguments) {
    switch (conversion.type) {
        case 'c':
            va_arg(arguments, std::uint32_t);
            return;
        case 's':
            va_arg(arguments, const char*);
            return;
        default:
            next_unsigned(conversion, arguments);
    }
}
