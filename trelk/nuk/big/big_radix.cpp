// Every conversion goes from the source to a bit text, fits that to the width, and goes on to the target.
#include "trelk/nuk/big/big_radix.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "trelk/nuk/big/internal/big_bit_text.h"
#include "trelk/nuk/big/internal/big_check.h"
#include "trelk/nuk/gen/text/gen_ascii.h"
#include "trelk/nuk/gen/text/gen_localization.h"

namespace {

constexpr unsigned int MAX_FLOATING_WIDTH = 1024;

// By radix.
constexpr std::string_view ALPHABETS[] = {"01",          "01234567",   "0123456789ABCDEF",
                                          "0123456789-", "0123456789", "0123456789-.E"};
constexpr int BITS_PER_DIGIT[] = {1, 3, 4};

constexpr std::string_view OTHER_STATES = "-HLUWXZ";

bool is_one_of(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// A look-up table: long texts are checked a character at a time, and a search of the set for each costs more.
bool consists_of(std::string_view text, std::string_view set) {
    std::array<bool, 256> in_set{};
    for (const char c : set) {
        in_set[static_cast<unsigned char>(c)] = true;
    }
    return std::ranges::all_of(text, [&](char c) { return in_set[static_cast<unsigned char>(c)]; });
}

// The state that all bits share, if it is one of those that can be shown; else 'X'.
char common_state(std::string_view bits, std::string_view shown) {
    return is_one_of(bits[0], shown) && consists_of(bits, bits.substr(0, 1)) ? bits[0] : 'X';
}

std::string upper_case(std::string text) {
    gen_toupper(text);
    return text;
}

void negate(std::string& bits) {
    const size_t lowest_one = bits.rfind('1');
    if (lowest_one != std::string::npos) {
        std::for_each_n(bits.begin(), lowest_one, [](char& bit) { bit = bit == '0' ? '1' : '0'; });
    }
}

// The power of two between a floating value and the integer of its bits.
int floating_scale(unsigned int width) {
    return static_cast<int>(std::min<unsigned int>(width - 1, INT32_MAX));
}

std::optional<std::string> read_groups(std::string_view source, BIG_RADIX radix) {
    std::array<int, 256> digits;
    digits.fill(-1);
    for (size_t digit = 0; digit < ALPHABETS[radix].size(); ++digit) {
        digits[static_cast<unsigned char>(ALPHABETS[radix][digit])] = static_cast<int>(digit);
    }
    std::string bits;
    bits.reserve(source.size() * BITS_PER_DIGIT[radix]);
    for (const char c : source) {
        if (const int digit = digits[static_cast<unsigned char>(c)]; digit >= 0) {
            big_append_bits(bits, digit, BITS_PER_DIGIT[radix]);
        } else if (is_one_of(c, OTHER_STATES)) {
            bits.append(BITS_PER_DIGIT[radix], c);
        } else {
            return std::nullopt;
        }
    }
    return bits;
}

std::optional<std::string> read_decimal(std::string digits, bool is_signed) {
    const bool negative = is_signed && digits.starts_with('-');
    digits.erase(0, negative ? 1 : 0);
    std::ranges::replace(digits, 'H', '1');
    std::ranges::replace(digits, 'L', '0');
    if (consists_of(digits, "Z")) {
        return "Z";
    }
    if (!consists_of(digits, ALPHABETS[BIG_RADIX_UNSIGNED_DECIMAL])) {
        return consists_of(digits, "0123456789-UWXZ") ? std::optional<std::string>("X") : std::nullopt;
    }
    std::string bits = (is_signed ? "0" : "") + big_decimal_to_bits(digits);
    if (negative) {
        negate(bits);
    }
    return bits;
}

std::optional<std::string> read_floating(const std::string& source, unsigned int width) {
    const double scaled = std::ldexp(gen_local_atof(source.c_str()), floating_scale(width));
    return std::isfinite(scaled) ? read_decimal(fmt::format("{:.0f}", std::trunc(scaled)), true) : std::nullopt;
}

std::optional<std::string> read_bits(const std::string& source, BIG_RADIX radix, unsigned int width) {
    switch (radix) {
        case BIG_RADIX_BINARY:
        case BIG_RADIX_OCTAL:
        case BIG_RADIX_HEXADECIMAL:
            return read_groups(upper_case(source), radix);
        case BIG_RADIX_SIGNED_DECIMAL:
        case BIG_RADIX_UNSIGNED_DECIMAL:
            return read_decimal(upper_case(source), radix == BIG_RADIX_SIGNED_DECIMAL);
        case BIG_RADIX_FLOATING:
            return read_floating(source, width);
        case BIG_RADIX_ASCII: {
            const BIG_ASCII_READING reading = big_ascii_to_bits(source);
            return reading.result == BIG_ASCII_LEGAL ? std::optional(reading.bits) : std::nullopt;
        }
    }
    BIG_FAIL("Invalid radix.");
}

// Leading zeros go; a leading run of another state, 1 excepted, shrinks to one bit.
void drop_redundant_top(std::string& bits) {
    const char top = bits[0];
    if (top != '1') {
        const size_t run = std::min(bits.find_first_not_of(top), bits.size());
        bits.erase(0, top == '0' && run < bits.size() ? run : run - 1);
    }
}

BIG_CONVERT_RESULT fit(std::string& bits, BIG_RADIX from, BIG_RADIX to, unsigned int width) {
    const bool is_signed = from == BIG_RADIX_SIGNED_DECIMAL || from == BIG_RADIX_FLOATING;
    const char top = bits[0];
    if (!is_signed && from != BIG_RADIX_ASCII && bits.size() != width) {
        drop_redundant_top(bits);
    }
    if (width == 0) {
        // A value that was not negative must not come out so.
        if (to == BIG_RADIX_SIGNED_DECIMAL && bits[0] == '1' && (top == '0' || from == BIG_RADIX_UNSIGNED_DECIMAL)) {
            bits.insert(0, 1, '0');
        }
        return BIG_CONVERT_OK;
    }
    if (bits.size() <= width) {
        const bool extends = is_one_of(top, "-UWXZ") || (is_signed && top == '1');
        bits.insert(0, width - bits.size(), extends ? top : '0');
        return BIG_CONVERT_OK;
    }
    const bool only_repeats_the_sign = is_signed && bits.size() == width + size_t{1} && bits[0] == bits[1];
    bits.erase(0, bits.size() - width);
    return only_repeats_the_sign ? BIG_CONVERT_OK : BIG_CONVERT_TRUNCATED;
}

std::string write_groups(std::string_view bits, BIG_RADIX radix) {
    std::string text;
    big_for_each_group(bits, BITS_PER_DIGIT[radix], [&](std::string_view group) {
        text +=
            consists_of(group, "01") ? ALPHABETS[radix][big_value_of_bits(group)] : common_state(group, OTHER_STATES);
    });
    return text;
}

std::string write_decimal(std::string bits, bool is_signed) {
    if (!consists_of(bits, "01")) {
        return {common_state(bits, "ZLH")};
    }
    if (is_signed && bits[0] == '1') {
        negate(bits);
        return '-' + big_bits_to_decimal(bits);
    }
    return big_bits_to_decimal(bits);
}

std::string write_floating(const std::string& bits, unsigned int width) {
    const std::string decimal = write_decimal(bits, true);
    return consists_of(bits, "01")
               ? fmt::format("{:.17g}", std::ldexp(gen_local_atof(decimal.c_str()), -floating_scale(width)))
               : decimal;
}

std::string write_bits(const std::string& bits, BIG_RADIX radix, unsigned int width) {
    switch (radix) {
        case BIG_RADIX_BINARY:
            return bits;
        case BIG_RADIX_OCTAL:
        case BIG_RADIX_HEXADECIMAL:
            return write_groups(bits, radix);
        case BIG_RADIX_SIGNED_DECIMAL:
        case BIG_RADIX_UNSIGNED_DECIMAL:
            return write_decimal(bits, radix == BIG_RADIX_SIGNED_DECIMAL);
        case BIG_RADIX_FLOATING:
            return write_floating(bits, width);
        case BIG_RADIX_ASCII:
            return big_bits_to_ascii(bits);
    }
    BIG_FAIL("Invalid radix.");
}

}  // namespace

BIG_CONVERT_RESULT big_radix_conversion(const std::string& source, std::string* result, BIG_RADIX from, BIG_RADIX to,
                                        unsigned int width) {
    BIG_CHECK(source.size() > 0);  // NOLINT(readability-container-size-empty): the text of its report
    if (to == BIG_RADIX_FLOATING && width > MAX_FLOATING_WIDTH) {
        *result += 'X';
        return BIG_CONVERT_ILLEGAL;
    }
    const bool lacks_width = width == 0 && (from == BIG_RADIX_FLOATING || to == BIG_RADIX_FLOATING);
    std::optional<std::string> bits = lacks_width ? std::nullopt : read_bits(source, from, width);
    if (!bits) {
        *result = "X";
        return BIG_CONVERT_ILLEGAL;
    }
    const BIG_CONVERT_RESULT outcome = fit(*bits, from, to, width);
    *result = write_bits(*bits, to, width);
    return outcome;
}

bool big_string_is_legal(const std::string& source, BIG_RADIX radix) {
    BIG_CHECK(source.size() > 0);  // NOLINT(readability-container-size-empty): the text of its report
    BIG_CHECK_TEXT(radix >= BIG_RADIX_BINARY && radix <= BIG_RADIX_ASCII, "Invalid radix.");
    return radix == BIG_RADIX_ASCII ? std::ranges::all_of(source, big_char_is_printable)
                                    : consists_of(upper_case(source), ALPHABETS[radix]);
}
