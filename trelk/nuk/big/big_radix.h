// Converts the texts of bit vectors of any width between radixes.
//
// Besides 0 and 1 a bit may be X (unknown), Z (high impedance), U (uninitialised), W, L, H (the weak states) or
// - (don't care). The states carry through as far as a radix can show them; a digit of mixed states is X.
#pragma once

#include <string>

#include "trelk/nuk/big/big_export.h"

enum BIG_RADIX : int {
    BIG_RADIX_BINARY,
    BIG_RADIX_OCTAL,
    BIG_RADIX_HEXADECIMAL,
    BIG_RADIX_SIGNED_DECIMAL,
    BIG_RADIX_UNSIGNED_DECIMAL,
    BIG_RADIX_FLOATING,  // a signed fraction with the point after the top bit; needs a width, as a target up to 1024
    BIG_RADIX_ASCII,     // a byte is itself, its number as in "[10]", or one of "[ ]", "\[", "\\", "\]"
};

enum BIG_CONVERT_RESULT {
    BIG_CONVERT_OK,
    BIG_CONVERT_ILLEGAL,    // the result is "X"
    BIG_CONVERT_TRUNCATED,  // the result is the low bits of a value that did not fit
};

enum BIG_ASCII_CHECK_RESULT {
    BIG_ASCII_LEGAL,
    BIG_ASCII_BAD_ESCAPE,
    BIG_ASCII_NUMBER_OUT_OF_RANGE,
    BIG_ASCII_NOT_A_NUMBER,
    BIG_ASCII_EMPTY_BRACKETS,
    BIG_ASCII_UNCLOSED_BRACKET,
    BIG_ASCII_UNESCAPED_BRACKET,
};

// Width 0 means as many bits as the value needs. An empty source or an unknown radix is an internal error.
// For a floating target that is too wide, the "X" is appended to *result.
BIG_EXPORT BIG_CONVERT_RESULT big_radix_conversion(const std::string& source, std::string* result, BIG_RADIX from,
                                                   BIG_RADIX to, unsigned int width);

// Whether the text, which must not be empty, holds only digits of the radix. The other states do not count as digits.
BIG_EXPORT bool big_string_is_legal(const std::string& source, BIG_RADIX radix);

// Finds the first fault of a text in the ASCII form. For a bad number *offending_text gets what the brackets hold.
BIG_EXPORT void big_validate_ascii_string(const std::string& text, std::string* offending_text,
                                          BIG_ASCII_CHECK_RESULT* result);

// The codes 32 to 126.
BIG_EXPORT bool big_char_is_printable(char c);
