// Units, stored numbers, arithmetic and comparison of BIG_TIME. Its texts are in big_time_text.cpp.
#include "trelk/nuk/big/big_time.h"

#include <fmt/core.h>

#include <climits>

#include "trelk/nuk/big/big_util.h"
#include "trelk/nuk/big/internal/big_check.h"
#include "trelk/nuk/big/internal/big_common.h"
#include "trelk/nuk/big/internal/big_debug.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

const char* const BIG_TIME::s_unit_strings[] = {"",    "fs",  "ps",  "ns",        "us",  "ms",   "s",   "Hz",
                                                "kHz", "MHz", "GHz", "ten_th_ns", "bps", "Mbps", "Gbps"};
const int BIG_TIME::s_fraction_digits[] = {0, -3, 0, 3, 6, 9, 12, 0, 3, 6, 9, 2, 0, 6, 9};
const uint64_t BIG_TIME::s_power_10_table[] = {1,
                                               10,
                                               100,
                                               1'000,
                                               10'000,
                                               100'000,
                                               1'000'000,
                                               10'000'000,
                                               100'000'000,
                                               1'000'000'000,
                                               10'000'000'000,
                                               100'000'000'000,
                                               1'000'000'000'000,
                                               10'000'000'000'000,
                                               100'000'000'000'000,
                                               1'000'000'000'000'000,
                                               10'000'000'000'000'000,
                                               100'000'000'000'000'000,
                                               1'000'000'000'000'000'000};

namespace {

void note_construction(bool succeeded) {
    if (!succeeded) {
        big_debug("BIG_TIME constructor failed");
    }
}

}  // namespace

BIG_TIME::BIG_TIME(int64_t value, TIME_UNIT unit) {
    note_construction(set_time(value, unit));
}

BIG_TIME::BIG_TIME(int64_t value, const std::string& unit) {
    note_construction(set_time(value, unit));
}

BIG_TIME::BIG_TIME(const std::string& text, bool report) {
    note_construction(set_time(text, report));
}

BIG_TIME::BIG_TIME(const std::string& number, const std::string& unit, bool report) {
    note_construction(set_time(number, unit, report));
}

BIG_TIME::BIG_TIME(const std::string& number, TIME_UNIT unit, bool report) {
    note_construction(set_time(number, unit, report));
}

BIG_TIME::TIME_UNIT_CATEGORY BIG_TIME::get_unit_category(TIME_UNIT unit) {
    if (is_rate(unit)) {
        return is_frequency(unit) ? FREQUENCY_CATEGORY : DATA_RATE_CATEGORY;
    }
    return is_unit(unit) ? TIME_CATEGORY : UNKNOWN_CATEGORY;
}

const char* BIG_TIME::get_time_unit_string(TIME_UNIT unit) {
    BIG_CHECK(unit >= MIN_TIME_UNITS);
    BIG_CHECK(unit < MAX_TIME_UNIT);
    return s_unit_strings[unit];
}

const char* BIG_TIME::get_unit_name(int index) {
    BIG_CHECK(index >= MIN_TIME_UNITS && index < MAX_TIME_UNIT);
    return s_unit_strings[index];
}

unsigned short BIG_TIME::get_max_precision_for(TIME_UNIT unit) {
    BIG_CHECK(unit >= MIN_TIME_UNITS);
    BIG_CHECK(unit < MAX_TIME_UNIT);
    const int max_precision = s_fraction_digits[unit];
    BIG_CHECK(max_precision >= 0 && max_precision <= USHRT_MAX);
    return static_cast<unsigned short>(max_precision);
}

uint64_t BIG_TIME::get_power_table(uint64_t index) {
    BIG_CHECK(index < MAX_DIGITS_IN_SMALLEST_TIME_UNIT);
    return s_power_10_table[index];
}

void BIG_TIME::set_time_unit(TIME_UNIT unit) {
    static const bool refusal_is_fatal = cfg_is_on("big_time_ie_on_unit_conversion_error");
    BIG_CHECK_TEXT(is_unit(unit) && unit != NO_UNIT, "Time Unit out of range");
    if (unit == m_unit || !(is_rate(unit) || is_rate(m_unit))) {
        m_unit = unit;
        return;
    }
    const std::string refusal = fmt::format("Can't assign \"{}\" time unit to BIG_TIME object already in \"{}\" units",
                                            s_unit_strings[unit], s_unit_strings[m_unit]);
    big_debug("%s", refusal.c_str());
    BIG_CHECK_TEXT(!refusal_is_fatal, refusal.c_str());
}

bool BIG_TIME::set_time(int64_t value, TIME_UNIT unit) {
    if (!is_unit(unit)) {
        return false;
    }
    m_value = compute_storage_number(value, unit);
    m_unit = unit;
    return true;
}

bool BIG_TIME::set_time(int64_t value, const std::string& unit) {
    return set_time(value, big_get_time_unit(unit));
}

int64_t BIG_TIME::compute_storage_number(int64_t value, TIME_UNIT unit) {
    BIG_CHECK_TEXT(is_unit(unit), "Time Unit out of range");
    if (is_rate(unit)) {
        BIG_CHECK_TEXT(value >= 0, "Wrong concept: Negative frequency!");
        BIG_CHECK_TEXT(value != 0, "Wrong concept: 0 MHz!");
    }
    const int digits = s_fraction_digits[unit];
    if (digits < 0) {
        return value / static_cast<int64_t>(s_power_10_table[-digits]);
    }
    int64_t stored = 0;
    BIG_CHECK_TEXT(!__builtin_mul_overflow(value, s_power_10_table[digits], &stored), "Overflow");
    return stored;
}

bool BIG_TIME::is_legal() const {
    return m_value != 0 || !is_frequency(m_unit);
}

int64_t BIG_TIME::get_storage_number() const {
    return is_frequency(m_unit) && m_value != 0 ? BIG_PICOSECONDS_PER_SECOND / m_value : m_value;
}

void BIG_TIME::set_storage_number(int64_t number) {
    if (is_frequency(m_unit)) {
        BIG_CHECK_TEXT(number != 0, "Integer division by zero");
        number = BIG_PICOSECONDS_PER_SECOND / number;
    }
    m_value = number;
}

bool BIG_TIME::safe_to_convert(unsigned int bytes) const {
    if (bytes == 0 || bytes >= sizeof(int64_t)) {
        return bytes != 0;
    }
    const int64_t limit = int64_t{1} << (bytes * CHAR_BIT - 1);
    const int64_t number = get_storage_number();
    return number >= -limit && number < limit;
}

int32_t BIG_TIME::convert_to_tsm_delay() const {
    return safe_to_convert(sizeof(int32_t)) ? static_cast<int32_t>(get_storage_number()) : BIG_INVALID_DELAY;
}

// The overflow built-ins store the wrapped result, where the plain operators would be undefined.
BIG_TIME& BIG_TIME::operator+=(const BIG_TIME& other) {
    __builtin_add_overflow(m_value, other.m_value, &m_value);
    set_smaller_unit(m_unit, other.m_unit);
    return *this;
}

BIG_TIME& BIG_TIME::operator-=(const BIG_TIME& other) {
    __builtin_sub_overflow(m_value, other.m_value, &m_value);
    set_smaller_unit(m_unit, other.m_unit);
    return *this;
}

BIG_TIME& BIG_TIME::operator*=(int64_t factor) {
    __builtin_mul_overflow(m_value, factor, &m_value);
    return *this;
}

BIG_TIME& BIG_TIME::operator/=(int64_t divisor) {
    BIG_CHECK_TEXT(divisor != 0, "Division by Zero");
    BIG_CHECK_TEXT(divisor != -1 || m_value != INT64_MIN, "Overflow");
    m_value /= divisor;
    return *this;
}

BIG_TIME& BIG_TIME::operator%=(int64_t divisor) {
    BIG_CHECK_TEXT(divisor != 0, "Modulo by Zero");
    return *this = divisor == -1 ? 0 : m_value % divisor;  // the smallest value would trap
}

BIG_TIME BIG_TIME::operator-() const {
    BIG_CHECK_TEXT(m_value != INT64_MIN, "Overflow");
    return BIG_TIME(-m_value);
}

bool BIG_TIME::operator==(const BIG_TIME& other) const {
    static const bool strict = cfg_is_on("big_time_strict_unit_mode");
    return m_value == other.m_value && (get_unit_category(m_unit) == get_unit_category(other.m_unit) ||
                                        (!strict && is_rate(m_unit) && is_rate(other.m_unit)));
}

bool BIG_TIME::operator<(const BIG_TIME& other) const {
    static const bool strict = cfg_is_on("big_time_strict_unit_mode");
    static const bool mismatch_is_fatal = strict || cfg_is_on("big_time_ie_on_unit_mismatch");
    static const bool mismatch_is_reported = mismatch_is_fatal || cfg_is_on("big_time_debug_unit_mismatches");

    if (mismatch_is_reported && m_value != 0 && other.m_value != 0 &&
        get_unit_category(m_unit) != get_unit_category(other.m_unit)) {
        big_debug("Attempting to compare incompatible times \"%s\" with \"%s\"!  This behavior is deprecated!",
                  to_string(2).c_str(), other.to_string(2).c_str());
        const bool tolerated = !mismatch_is_fatal || (!strict && is_rate(m_unit) && is_rate(other.m_unit));
        BIG_CHECK_TEXT(tolerated, "Cannot compare incompatible units!");
    }
    return m_value < other.m_value;
}
