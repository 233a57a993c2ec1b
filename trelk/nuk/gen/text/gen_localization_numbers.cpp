#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "trelk/nuk/gen/text/gen_ascii.h"
#include "trelk/nuk/gen/text/gen_localization.h"
#include "trelk/nuk/gen/text/internal/gen_c_locale.h"
#include "trelk/nuk/gen/text/internal/gen_characters.h"

namespace {

constexpr int OCTAL = 8;
constexpr int DECIMAL = 10;
constexpr int HEXADECIMAL = 16;
constexpr int LOWEST_BASE = 2;
constexpr int HIGHEST_BASE = 36;

template <class CHARACTER>
void set_end(CHARACTER** end, const CHARACTER* position) {
    if (end != nullptr) {
        *end = const_cast<CHARACTER*>(position);
    }
}

long long read_64_bits(const char* text, char** end, int base) {
    const GEN_C_LOCALE_SCOPE c_locale;
    return std::strtoll(text, end, base);
}

// Runs a narrow conversion on the first word of a wide text; no number holds a blank or anything beyond ASCII.
template <class CONVERT>
auto convert_wide(const char16_t* text, char16_t** end, CONVERT convert) {
    const char16_t* word_end = text;
    while (gen_ascii_isspace(*word_end)) {
        ++word_end;
    }
    while (gen_ascii_isgraph(*word_end)) {
        ++word_end;
    }
    std::string narrow(text, word_end);
    char* narrow_end = narrow.data();
    const auto value = convert(narrow.c_str(), &narrow_end);
    set_end(end, text + (narrow_end - narrow.data()));
    return value;
}

// HIGHEST_BASE for a byte that is a digit in no base.
int digit_value(char c) {
    if (gen_is_digit(c)) {
        return c - '0';
    }
    return gen_ascii_isalpha(c) ? gen_fold_to_lower(c) - 'a' + DECIMAL : HIGHEST_BASE;
}

bool skip_hexadecimal_prefix(const char*& cursor) {
    const bool present = cursor[0] == '0' && gen_fold_to_lower(cursor[1]) == 'x';
    cursor += present ? 2 : 0;
    return present;
}

// Moves past the prefix of a number and returns the base of its digits.
int read_base(const char*& cursor, int base) {
    if (base == 0) {
        base = skip_hexadecimal_prefix(cursor) ? HEXADECIMAL : *cursor == '0' ? OCTAL : DECIMAL;
    }
    if (base == HEXADECIMAL) {
        skip_hexadecimal_prefix(cursor);
    }
    return base;
}

// Gives nothing, and stops at that digit, when one would take the value above `limit`.
std::optional<uint64_t> read_digits(const char*& cursor, int base, uint64_t limit) {
    uint64_t value = 0;
    for (int digit = digit_value(*cursor); digit < base; digit = digit_value(*++cursor)) {
        if (value > (limit - digit) / base) {
            return std::nullopt;
        }
        value = value * base + digit;
    }
    return value;
}

template <class INTEGER>
INTEGER read_saturating(const char* text, char** end, int base) {
    using LIMITS = std::numeric_limits<INTEGER>;
    if (base != 0 && !gen_is_between(base, LOWEST_BASE, HIGHEST_BASE)) {
        set_end(end, text);
        return 0;
    }
    while (gen_ascii_isspace(*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    const char* const after_sign = negative || *text == '+' ? text + 1 : text;
    const char* cursor = after_sign;
    base = read_base(cursor, base);
    const std::optional<uint64_t> magnitude = read_digits(cursor, base, LIMITS::max());
    set_end(end, cursor == after_sign ? text : cursor);
    if (!magnitude) {
        return negative && LIMITS::is_signed ? LIMITS::min() : LIMITS::max();
    }
    return static_cast<INTEGER>(negative ? 0 - *magnitude : *magnitude);
}

}  // namespace

double gen_local_strtod(const char* text, char** end) {
    const GEN_C_LOCALE_SCOPE c_locale;
    return std::strtod(text, end);
}

int32_t gen_local_strtol(const char* text, char** end, int base) {
    const long long value = read_64_bits(text, end, base);
    if (!std::in_range<int32_t>(value)) {
        errno = ERANGE;
        return value < 0 ? INT32_MIN : INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

uint32_t gen_local_strtoul(const char* text, char** end, int base) {
    constexpr long long LIMIT = UINT32_MAX;
    const long long value = read_64_bits(text, end, base);
    if (value > LIMIT || value < -LIMIT) {
        errno = ERANGE;
        return UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
}

double gen_local_atof(const char* text) {
    return gen_local_strtod(text, nullptr);
}

int gen_local_atoi(const char* text) {
    return gen_local_atol(text);
}

int32_t gen_local_atol(const char* text) {
    return gen_local_strtol(text, nullptr, DECIMAL);
}

long long gen_local_atosqword(const char* text) {
    return read_64_bits(text, nullptr, DECIMAL);
}

double gen_local_wcstod(const char16_t* text, char16_t** end) {
    return convert_wide(text, end, gen_local_strtod);
}

int32_t gen_local_wcstol(const char16_t* text, char16_t** end, int base) {
    return convert_wide(text, end,
                        [base](const char* narrow, char** stop) { return gen_local_strtol(narrow, stop, base); });
}

uint32_t gen_local_wcstoul(const char16_t* text, char16_t** end, int base) {
    return convert_wide(text, end,
                        [base](const char* narrow, char** stop) { return gen_local_strtoul(narrow, stop, base); });
}

int gen_local_wtoi(const char16_t* text) {
    return gen_local_wtol(text);
}

int32_t gen_local_wtol(const char16_t* text) {
    return gen_local_wcstol(text, nullptr, DECIMAL);
}

unsigned long long gen_local_strtoQWORD(const char* text, char** end, int base) {
    return read_saturating<unsigned long long>(text, end, base);
}

long long gen_local_strtoSQWORD(const char* text, char** end, int base) {
    return read_saturating<long long>(text, end, base);
}

int gen_local_strtoint(const char* text, char** end, int base) {
    return read_saturating<int>(text, end, base);
}

unsigned int gen_local_strtouint(const char* text, char** end, int base) {
    return read_saturating<unsigned int>(text, end, base);
}
