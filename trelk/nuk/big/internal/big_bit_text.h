// The radixes that are not plain groups of bits. A bit text has one character a bit, the most significant first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "trelk/nuk/big/big_radix.h"

// Digits and the bits '0' and '1' only; the results have no leading zeros.
std::string big_decimal_to_bits(std::string_view digits);
std::string big_bits_to_decimal(std::string_view bits);

struct BIG_ASCII_READING {
    BIG_ASCII_CHECK_RESULT result = BIG_ASCII_LEGAL;
    std::string bits;
    std::string_view bracketed;  // what the last brackets held
};

BIG_ASCII_READING big_ascii_to_bits(std::string_view text);
std::string big_bits_to_ascii(std::string_view bits);

// Every state but '1' counts as 0. At most 32 bits.
inline uint32_t big_value_of_bits(std::string_view bits) {
    uint32_t value = 0;
    for (const char bit : bits) {
        value = value << 1 | (bit == '1');
    }
    return value;
}

inline void big_append_bits(std::string& bits, uint32_t value, int count) {
    while (count-- > 0) {
        bits += static_cast<char>('0' + (value >> count & 1));
    }
}

// Visits groups of `size` characters from the top down. They are counted from the end, so the first may be shorter.
template <typename VISITOR>
void big_for_each_group(std::string_view text, size_t size, VISITOR visit) {
    while (!text.empty()) {
        const size_t length = (text.size() - 1) % size + 1;
        visit(text.substr(0, length));
        text.remove_prefix(length);
    }
}
