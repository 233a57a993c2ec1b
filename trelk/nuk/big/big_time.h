#pragma once

#include <cstdint>
#include <string>

#include "trelk/nuk/big/big_export.h"
#include "trelk/nuk/pdb/pdb_object.h"

// What a conversion to a 32-bit delay or period gives when it is not possible.
inline constexpr int32_t BIG_INVALID_DELAY = -2147483647;

// A time, a frequency or a data rate: a whole number of picoseconds, hertz or bits per second (the stored number), and
// the unit in which it is shown. Finer digits are cut off. A plain value without locking.
//
//     BIG_TIME period("1.5 ns", true);  // stores 1500
//     (period * 3).to_string(2);        // "4.5 ns"
//
// Bad text is a failed result and never ends the process; a bad number or unit from the program is an internal error.
class BIG_EXPORT BIG_TIME {
public:
    enum TIME_UNIT : int32_t {
        OWN_UNIT = -1,  // for the formatting functions only
        NO_UNIT,
        FS,
        PS,
        NS,
        US,
        MS,
        S,
        HZ,
        KHZ,
        MHZ,
        GHZ,
        TEN_TH_NS,
        BPS,
        MBPS,
        GBPS,
        MAX_TIME_UNIT,  // also stands for a text that names no unit
        MIN_TIME_UNITS = NO_UNIT,
    };
    enum TIME_UNIT_CATEGORY { TIME_CATEGORY, FREQUENCY_CATEGORY, DATA_RATE_CATEGORY, UNKNOWN_CATEGORY = 4 };
    enum BIG_TIME_UNIT_STATUS { LEGAL, ILLEGAL_NUMBER, ILLEGAL_UNIT };

    // Each constructor does what the matching set_time does, and gives 0 without a unit where that fails.
    BIG_TIME() = default;
    explicit BIG_TIME(int64_t stored_number) : m_value(stored_number) {}
    BIG_TIME(int64_t value, TIME_UNIT unit);
    BIG_TIME(int64_t value, const std::string& unit);
    BIG_TIME(const std::string& text, bool report);
    BIG_TIME(const std::string& number, const std::string& unit, bool report);
    BIG_TIME(const std::string& number, TIME_UNIT unit, bool report);

    // Without these a unit would silently be taken for the report flag.
    BIG_TIME(const std::string& number, const char* unit) = delete;
    BIG_TIME(const std::string& number, TIME_UNIT unit) = delete;

    // User-provided so that new[] stores the count, as the arrays of the persistent database do.
    ~BIG_TIME() {}
    BIG_TIME(const BIG_TIME&) = default;
    BIG_TIME& operator=(const BIG_TIME&) = default;

    BIG_TIME& operator=(int64_t stored_number) { return *this = BIG_TIME(stored_number); }
    BIG_TIME& operator=(const std::string& text);  // reports

    // False, with nothing changed, for an unknown unit. The value must suit compute_storage_number.
    bool set_time(int64_t value, TIME_UNIT unit);
    bool set_time(int64_t value, const std::string& unit);

    // Read a decimal number without exponent and a unit in any letter case. A failure leaves 0 without a unit; a null
    // pointer just gives false. With `report`, illegal input and cut-off digits are posted as messages.
    bool set_time(const std::string& text, bool report);
    bool set_time(const char* text, bool report);
    bool set_time(const std::string& number, const std::string& unit, bool report);
    bool set_time(const std::string& number, TIME_UNIT unit, bool report);
    bool set_time(const char* number, TIME_UNIT unit, bool report);

    int64_t get_time_value() const { return m_value; }
    TIME_UNIT get_time_unit() const { return m_unit; }
    bool is_negative() const { return m_value < 0; }
    bool is_legal() const;  // false only for a frequency of zero

    // Changes how a time is shown. A change from or to a frequency or data-rate unit is refused with a debug message,
    // or with an internal error under the switch big_time_ie_on_unit_conversion_error. NO_UNIT cannot be set.
    void set_time_unit(TIME_UNIT unit);

    // The stored number; for a frequency, its period in picoseconds (0 for 0 Hz, but 0 cannot be set).
    int64_t get_storage_number() const;
    void set_storage_number(int64_t number);

    // Whether get_storage_number fits a signed integer of that size.
    bool safe_to_convert(unsigned int bytes) const;
    int32_t convert_to_tsm_delay() const;  // BIG_INVALID_DELAY when it does not fit

    // The result must fit 64 bits, and a frequency or data rate must be above zero.
    static int64_t compute_storage_number(int64_t value, TIME_UNIT unit);

    // These work on the stored numbers and wrap around. A sum or difference takes the unit with the smaller number;
    // negation and %= drop the unit.
    BIG_TIME& operator+=(const BIG_TIME& other);
    BIG_TIME& operator-=(const BIG_TIME& other);
    BIG_TIME& operator*=(int64_t factor);
    BIG_TIME& operator/=(int64_t divisor);
    BIG_TIME& operator%=(int64_t divisor);
    BIG_TIME operator+(const BIG_TIME& other) const { return BIG_TIME(*this) += other; }
    BIG_TIME operator-(const BIG_TIME& other) const { return BIG_TIME(*this) -= other; }
    BIG_TIME operator-() const;
    BIG_TIME operator*(int64_t factor) const { return BIG_TIME(*this) *= factor; }
    BIG_TIME operator/(int64_t divisor) const { return BIG_TIME(*this) /= divisor; }
    int64_t operator/(const BIG_TIME& other) const { return (*this / other.m_value).m_value; }
    int64_t operator%(const BIG_TIME& other) const { return (BIG_TIME(*this) %= other.m_value).m_value; }

    // A time never equals a frequency or data rate, yet by default the ordering compares any stored numbers.
    // docs/nuk_big.md lists the switches that make both stricter.
    bool operator==(const BIG_TIME& other) const;
    bool operator!=(const BIG_TIME& other) const { return !(*this == other); }
    bool operator<(const BIG_TIME& other) const;
    bool operator<=(const BIG_TIME& other) const { return !(other < *this); }
    bool operator>(const BIG_TIME& other) const { return other < *this; }
    bool operator>=(const BIG_TIME& other) const { return !(*this < other); }

    // Texts, rounded half up to `precision` decimals. `trim` drops trailing zeros but one. Between a frequency unit and
    // any other the value is inverted, zero giving "INF". The forms with a pointer replace *out and return it.
    std::string to_string(TIME_UNIT unit, unsigned short precision, bool trim) const;
    std::string& to_string(std::string* out, TIME_UNIT unit, unsigned short precision, bool trim) const;
    std::string to_string_without_unit(TIME_UNIT unit, unsigned short precision, bool trim) const;
    std::string& to_string_without_unit(std::string* out, TIME_UNIT unit, unsigned short precision, bool trim) const;

    // Trimmed, a time in the unit that suits its size.
    std::string to_string(unsigned short precision) const;
    std::string& to_string(std::string* out, unsigned short precision) const;

    // In the own unit with every digit, so that it reads back exactly.
    std::string to_raw_string() const;
    std::string& to_raw_string(std::string* out) const;

    // What set_time would make of a text. Nothing is posted.
    static BIG_TIME_UNIT_STATUS is_legal(const std::string& text);
    static BIG_TIME_UNIT_STATUS is_legal(const std::string& number, const std::string& unit);
    static BIG_TIME_UNIT_STATUS is_legal(const std::string& number, TIME_UNIT unit);

    // Whether reading the text would cut digits off; `result` is what would remain.
    static bool will_value_be_truncated(const char* text, std::string& result);

    // False, with `unit` untouched, for an unknown unit. Null and blank texts give NO_UNIT.
    static bool extract_time_units(const char* text, TIME_UNIT& unit);

    static TIME_UNIT_CATEGORY get_unit_category(TIME_UNIT unit);
    static const char* get_time_unit_string(TIME_UNIT unit);
    static const char* get_unit_name(int index);

    // The number of decimals that the unit can hold. Not for FS, which holds none.
    static unsigned short get_max_precision_for(TIME_UNIT unit);

    // 10 to the power of 0 to 18.
    static uint64_t get_power_table(uint64_t index);

    PDB_CLASS(BIG_TIME, PDB_ANY_SEG_BASE);

private:
    static constexpr int MAX_DIGITS_IN_SMALLEST_TIME_UNIT = 19;
    static const char* const s_unit_strings[MAX_TIME_UNIT];
    static const int s_fraction_digits[MAX_TIME_UNIT];  // the power of ten from a unit to the stored number
    static const uint64_t s_power_10_table[MAX_DIGITS_IN_SMALLEST_TIME_UNIT];

    static bool is_unit(TIME_UNIT unit) { return unit >= MIN_TIME_UNITS && unit < MAX_TIME_UNIT; }
    static bool is_frequency(TIME_UNIT unit) { return unit >= HZ && unit <= GHZ; }
    static bool is_rate(TIME_UNIT unit) { return is_frequency(unit) || (unit >= BPS && unit <= GBPS); }

    void set_smaller_unit(TIME_UNIT a, TIME_UNIT b) { m_unit = a < b ? a : b; }

    static void separate_time_num_and_unit(const std::string& text, std::string& number, std::string& unit);
    static bool format_time_string(std::string& number, TIME_UNIT unit, bool report);
    static BIG_TIME_UNIT_STATUS string_to_big_int(std::string number, TIME_UNIT unit, int64_t& value, bool report);
    static bool is_logically_legal(int64_t value, TIME_UNIT unit);
    static void add_decimal(std::string* result_string, TIME_UNIT unit);

    int64_t m_value = 0;
    TIME_UNIT m_unit = NO_UNIT;
};
