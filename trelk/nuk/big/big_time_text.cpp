// Reading and writing the texts of BIG_TIME.
#include <fmt/core.h>

#include <algorithm>
#include <charconv>

#include "trelk/nuk/big/big_time.h"
#include "trelk/nuk/big/big_ulong64.h"
#include "trelk/nuk/big/big_util.h"
#include "trelk/nuk/big/internal/big_check.h"
#include "trelk/nuk/big/internal/big_common.h"
#include "trelk/nuk/big/internal/big_debug.h"
#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/gen/text/gen_string.h"

namespace {

constexpr MSG_ENUMERATED_POST_MSG ILLEGAL_TIME_MESSAGE{1};
constexpr MSG_ENUMERATED_POST_MSG TIME_TRUNCATED_MESSAGE{2};

// A decimal text taken apart: "-1.25" is negative, with the digits "125" and the point after the first of them.
struct DECIMAL {
    explicit DECIMAL(std::string_view text)
        : negative(text.starts_with('-')), digits(text.substr(big_sign_length(text))) {
        point = std::min(digits.find('.'), digits.size());
        digits.erase(point, 1);
    }

    // How many digits remain when the point moves that far to the right and the decimals go.
    size_t whole_digits(int shift) const { return std::max(static_cast<ptrdiff_t>(point) + shift, ptrdiff_t{0}); }

    // Drops the digits that such a move would leave behind the point. True when one of them was not zero.
    bool cut(int shift) {
        const size_t kept = std::min(whole_digits(shift), digits.size());
        const bool lost = digits.find_first_not_of('0', kept) != std::string::npos;
        digits.resize(kept);
        return lost;
    }

    // The text without its sign.
    std::string magnitude() const {
        std::string text = digits;
        if (text.empty()) {
            text = "0";
        } else if (point < text.size()) {
            text.insert(point, 1, '.');
        } else {
            text.resize(point, '0');
        }
        return text;
    }

    bool negative;
    std::string digits;
    size_t point;
};

BIG_TIME::TIME_UNIT unit_for_size(uint64_t picoseconds) {
    int unit = BIG_TIME::PS;
    for (; unit < BIG_TIME::S && picoseconds >= 1000; picoseconds /= 1000) {
        ++unit;
    }
    return static_cast<BIG_TIME::TIME_UNIT>(unit);
}

}  // namespace

void BIG_TIME::separate_time_num_and_unit(const std::string& text, std::string& number, std::string& unit) {
    number = gen_remove_leading_and_trailing_white_spaces(text);
    const size_t end = std::min(number.find_first_not_of(BIG_NUMBER_CHARACTERS), number.size());
    unit = number.substr(end);
    number.resize(end);
    big_trim_begin_blankspace(unit);
}

// Normalises the number and cuts it to the resolution of the stored number.
bool BIG_TIME::format_time_string(std::string& number, TIME_UNIT unit, bool report) {
    const std::string normal = is_unit(unit) ? big_get_time_value(number) : std::string();
    if (normal.empty()) {
        return false;
    }
    DECIMAL decimal(normal);
    const bool truncated = decimal.cut(s_fraction_digits[unit]);
    std::string result = decimal.magnitude();
    if (decimal.negative && result != "0") {
        result.insert(0, 1, '-');
    }
    if (report && truncated) {
        const std::string suffix = std::string(" ") + s_unit_strings[unit];
        err_post_enumerated_msg(TIME_TRUNCATED_MESSAGE, (number + suffix).c_str(), (result + suffix).c_str());
    }
    number = std::move(result);
    return true;
}

BIG_TIME::BIG_TIME_UNIT_STATUS BIG_TIME::string_to_big_int(std::string number, TIME_UNIT unit, int64_t& value,
                                                           bool report) {
    if (!is_unit(unit)) {
        return ILLEGAL_UNIT;
    }
    if (!format_time_string(number, unit, report)) {
        return ILLEGAL_NUMBER;
    }
    DECIMAL decimal(number);
    std::string& digits = decimal.digits;
    digits.resize(std::max<size_t>(decimal.whole_digits(s_fraction_digits[unit]), 1), '0');

    // The negative side reaches one further than the positive one: INT64_MIN has no positive counterpart.
    uint64_t magnitude = 0;
    const uint64_t limit = decimal.negative ? uint64_t{1} << 63 : uint64_t{INT64_MAX};
    if (std::from_chars(digits.data(), digits.data() + digits.size(), magnitude).ec != std::errc() ||
        magnitude > limit) {
        return ILLEGAL_NUMBER;
    }
    const auto stored = static_cast<int64_t>(decimal.negative ? 0 - magnitude : magnitude);
    if (!is_logically_legal(stored, unit)) {
        return ILLEGAL_NUMBER;
    }
    value = stored;
    return LEGAL;
}

bool BIG_TIME::is_logically_legal(int64_t value, TIME_UNIT unit) {
    if (value >= 0 || !is_rate(unit)) {
        return true;
    }
    big_debug("%s", is_frequency(unit) ? "Wrong concept: Non-positive frequency!" : "Wrong concept: Negative BPS!");
    return false;
}

BIG_TIME& BIG_TIME::operator=(const std::string& text) {
    set_time(text, true);
    return *this;
}

bool BIG_TIME::set_time(const std::string& text, bool report) {
    std::string number;
    std::string unit;
    separate_time_num_and_unit(text, number, unit);
    return set_time(number, unit, report);
}

bool BIG_TIME::set_time(const char* text, bool report) {
    return text != nullptr && set_time(std::string(text), report);
}

bool BIG_TIME::set_time(const std::string& number, const std::string& unit, bool report) {
    const TIME_UNIT known_unit = big_get_time_unit(unit);
    // For an unknown unit the message names the caller's text.
    return set_time(is_unit(known_unit) ? number : number + unit, known_unit, report);
}

bool BIG_TIME::set_time(const std::string& number, TIME_UNIT unit, bool report) {
    *this = BIG_TIME();
    if (string_to_big_int(number, unit, m_value, report) == LEGAL) {
        m_unit = unit;
        return true;
    }
    if (report) {
        const std::string input = number + (is_unit(unit) ? s_unit_strings[unit] : "");
        err_post_enumerated_msg(ILLEGAL_TIME_MESSAGE, input.c_str(), nullptr);
    }
    return false;
}

bool BIG_TIME::set_time(const char* number, TIME_UNIT unit, bool report) {
    return number != nullptr && set_time(std::string(number), unit, report);
}

BIG_TIME::BIG_TIME_UNIT_STATUS BIG_TIME::is_legal(const std::string& text) {
    std::string number;
    std::string unit;
    separate_time_num_and_unit(text, number, unit);
    return is_legal(number, unit);
}

BIG_TIME::BIG_TIME_UNIT_STATUS BIG_TIME::is_legal(const std::string& number, const std::string& unit) {
    return is_legal(number, big_get_time_unit(unit));
}

BIG_TIME::BIG_TIME_UNIT_STATUS BIG_TIME::is_legal(const std::string& number, TIME_UNIT unit) {
    int64_t ignored = 0;
    return string_to_big_int(number, unit, ignored, false);
}

bool BIG_TIME::extract_time_units(const char* text, TIME_UNIT& unit) {
    if (text == nullptr) {
        big_debug("BIG_TIME::extract_time_units: Time unit string is NULL.");
        unit = NO_UNIT;
        return true;
    }
    const TIME_UNIT found = big_get_time_unit(text);
    if (!is_unit(found)) {
        big_debug("BAD Time Unit. Please checking your time unit input");
        return false;
    }
    unit = found;
    return true;
}

bool BIG_TIME::will_value_be_truncated(const char* text, std::string& result) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    result = text;
    big_trim_begin_blankspace(result);
    big_trim_end_blankspace(result);

    const size_t number_length = result.find_last_of("0123456789.") + 1;
    const TIME_UNIT unit = big_get_time_unit(result.substr(number_length));
    if (number_length == 0 || unit == NO_UNIT || !is_unit(unit)) {
        return false;
    }
    DECIMAL decimal(result.substr(0, number_length));
    if (!decimal.cut(s_fraction_digits[unit])) {
        return false;
    }
    const char* sign = decimal.negative && !decimal.digits.empty() ? "-" : "";
    result = fmt::format("{}{} {}", sign, decimal.magnitude(), s_unit_strings[unit]);
    return true;
}

// Turns the text of a stored number into that of the value in the unit.
void BIG_TIME::add_decimal(std::string* result_string, TIME_UNIT unit) {
    BIG_CHECK(result_string != NULL);
    BIG_CHECK(unit >= MIN_TIME_UNITS);
    BIG_CHECK(unit < MAX_TIME_UNIT);
    std::string& text = *result_string;
    if (s_fraction_digits[unit] <= 0) {
        text.append(-s_fraction_digits[unit], '0');
        return;
    }
    const size_t decimals = s_fraction_digits[unit];
    const size_t sign = big_sign_length(text);
    const size_t shortest = sign + 1 + decimals;
    text.insert(sign, shortest - std::min(shortest, text.size()), '0');
    text.insert(text.size() - decimals, 1, '.');
}

std::string BIG_TIME::to_string_without_unit(TIME_UNIT unit, unsigned short precision, bool trim) const {
    unit = unit == OWN_UNIT ? m_unit : unit;
    const bool inverted = is_frequency(unit) != is_frequency(m_unit);
    if (inverted && m_value == 0) {
        return "INF";
    }
    std::string text = big_long64_to_string(inverted ? BIG_PICOSECONDS_PER_SECOND / m_value : m_value);
    add_decimal(&text, unit);
    big_round_to_precision(&text, precision, trim);
    return text;
}

std::string BIG_TIME::to_string(TIME_UNIT unit, unsigned short precision, bool trim) const {
    unit = unit == OWN_UNIT ? m_unit : unit;
    const std::string number = to_string_without_unit(unit, precision, trim);
    return unit == NO_UNIT ? number : number + ' ' + get_time_unit_string(unit);
}

std::string BIG_TIME::to_string(unsigned short precision) const {
    const TIME_UNIT unit = is_rate(m_unit) ? m_unit : unit_for_size(big_magnitude(m_value));
    return to_string(unit, std::max<unsigned short>(precision, 1), true);
}

std::string BIG_TIME::to_raw_string() const {
    std::string text = big_long64_to_string(m_value);
    add_decimal(&text, m_unit);
    format_time_string(text, m_unit, false);
    return text + ' ' + get_time_unit_string(m_unit);
}

std::string& BIG_TIME::to_string_without_unit(std::string* out, TIME_UNIT unit, unsigned short precision,
                                              bool trim) const {
    return *out = to_string_without_unit(unit, precision, trim);
}

std::string& BIG_TIME::to_string(std::string* out, TIME_UNIT unit, unsigned short precision, bool trim) const {
    return *out = to_string(unit, precision, trim);
}

std::string& BIG_TIME::to_string(std::string* out, unsigned short precision) const {
    return *out = to_string(precision);
}

std::string& BIG_TIME::to_raw_string(std::string* out) const {
    return *out = to_raw_string();
}
