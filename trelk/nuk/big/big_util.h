// The text work behind BIG_TIME: tokens, units, and decimal numbers edited as text, so that no digit is lost.
#pragma once

#include <cstdint>
#include <string>

#include "trelk/nuk/big/big_export.h"
#include "trelk/nuk/big/big_time.h"

// A token is a run of characters between blanks, tabs and line feeds.
BIG_EXPORT bool big_has_token(const std::string& text);
BIG_EXPORT bool big_is_no_token(const std::string& text);

// Replaces the text by its only token, or else by nothing.
BIG_EXPORT bool big_is_one_token(std::string& text);

// Ignores letter case, so "mHz" is megahertz. NO_UNIT for a blank text, MAX_TIME_UNIT for an unknown one.
BIG_EXPORT BIG_TIME::TIME_UNIT big_get_time_unit(const std::string& text);
BIG_EXPORT bool big_is_time_unit(const std::string& text);

// The decimal number without surplus zeros (" 007.50" gives "7.5"); empty when the text is no such number.
BIG_EXPORT std::string big_get_time_value(const std::string& text);
BIG_EXPORT bool big_is_time_value(const std::string& text);

BIG_EXPORT void big_trim_begin_blankspace(std::string& text);
BIG_EXPORT void big_trim_end_blankspace(std::string& text);

// Drops trailing zeros after the point, but for the first decimal.
BIG_EXPORT void big_trim_end_zero(std::string* text);

// Both keep what follows the digits, such as a unit. Rounding is half up; `trim` then applies big_trim_end_zero.
BIG_EXPORT void big_truncate_to_precision(std::string* text, unsigned int precision);
BIG_EXPORT void big_round_to_precision(std::string* text, unsigned int precision, bool trim);

// Raises the magnitude by one in the last place: "-9.9" gives "-10.0". The text must not be empty.
BIG_EXPORT void big_rounding(std::string* str);

// The digits before the point, unchecked. A text of more than 19 characters is an internal error.
BIG_EXPORT int64_t big_atoi64(const std::string& text);

enum BIG_64_RADIX : int {
    BIG_64_SIGNED_DECIMAL,
    BIG_64_UNSIGNED_DECIMAL,
    BIG_64_OCTAL,
    BIG_64_HEX_LOWER,
    BIG_64_HEX_UPPER,
};

// Prints as printf does, in at most 23 characters. `flags` may hold its flags, a width and a precision, as in "#018";
// anything else is an internal error.
BIG_EXPORT std::string big_64_to_string(int64_t value, const std::string& flags, BIG_64_RADIX radix);
BIG_EXPORT std::string& big_64_to_string(std::string* stl_str, int64_t value, const std::string& flags,
                                         BIG_64_RADIX radix);

// A delay counted in the default timescale as one counted in the current timescale, with up to nine decimals.
// The delay and the current timescale must be positive, the default timescale not negative.
BIG_EXPORT std::string big_delay_in_current_timescale(int delay, BIG_TIME default_timescale,
                                                      BIG_TIME current_timescale);
