#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "trelk/nuk/big/big_export.h"

// An unsigned 128-bit integer that never wraps: overflow, underflow and division by zero are internal errors.
// Built-in unsigned integers convert to it, as operands and in assignments.
class BIG_EXPORT BIG_ULONG128 {
public:
    BIG_ULONG128() = default;
    BIG_ULONG128(int value);  // a negative one gives zero and a debug message
    BIG_ULONG128(uint32_t value) : m_cells{value} {}
    BIG_ULONG128(unsigned long value) { assign(value); }
    BIG_ULONG128(unsigned long long value) { assign(value); }

    BIG_ULONG128& operator+=(const BIG_ULONG128& other);
    BIG_ULONG128& operator-=(const BIG_ULONG128& other);
    BIG_ULONG128& operator*=(const BIG_ULONG128& other) { return *this = *this * other; }
    BIG_ULONG128& operator/=(const BIG_ULONG128& other) { return *this = *this / other; }
    BIG_ULONG128& operator%=(const BIG_ULONG128& other);

    BIG_ULONG128 operator+(const BIG_ULONG128& other) const { return BIG_ULONG128(*this) += other; }
    BIG_ULONG128 operator-(const BIG_ULONG128& other) const { return BIG_ULONG128(*this) -= other; }
    BIG_ULONG128 operator*(const BIG_ULONG128& other) const;
    BIG_ULONG128 operator/(const BIG_ULONG128& other) const;
    BIG_ULONG128 operator%(const BIG_ULONG128& other) const;

    BIG_ULONG128& operator++() { return *this += 1U; }
    BIG_ULONG128& operator--() { return *this -= 1U; }
    BIG_ULONG128 operator++(int);
    BIG_ULONG128 operator--(int);

    bool operator==(const BIG_ULONG128& other) const { return m_length == other.m_length && wide() == other.wide(); }
    bool operator!=(const BIG_ULONG128& other) const { return !(*this == other); }
    bool operator>(const BIG_ULONG128& other) const {
        return m_length != other.m_length ? m_length > other.m_length : wide() > other.wide();
    }
    bool operator>=(const BIG_ULONG128& other) const { return !(other > *this); }
    bool operator<(const BIG_ULONG128& other) const { return other > *this; }
    bool operator<=(const BIG_ULONG128& other) const { return !(*this > other); }

    // An undefined value is not zero.
    bool operator!() const { return m_length == 1 && m_cells[0] == 0; }
    bool operator&&(const BIG_ULONG128& other) const { return !(!*this || !other); }
    bool operator||(const BIG_ULONG128& other) const { return !(!*this && !other); }

    uint64_t get_low_qword() const { return static_cast<uint64_t>(wide()); }
    uint64_t get_high_qword() const { return static_cast<uint64_t>(wide() >> 64); }

    // The 32-bit cells, least significant first, unchecked. Comparisons need the length to end at the highest cell
    // that is not zero (1 for the value zero); whoever sets cells keeps it so.
    int get_length() const { return m_length; }
    void set_length(int length) { m_length = length; }
    uint32_t get_value(int cell) const { return m_cells[cell]; }
    void set_value(int cell, uint32_t value) { m_cells[cell] = value; }
    static uint64_t get_max_cell() { return MAX_CELL; }

    bool is_defined() const { return m_length != 0; }
    void erase() { m_length = 0; }

    // Decimal. The second form replaces *out and returns it.
    std::string to_string() const;
    std::string& to_string(std::string* out) const;

private:
    __extension__ using WIDE = unsigned __int128;
    static constexpr int MAX_CELL = 4;
    static constexpr int CELL_BITS = 32;
    using CELLS = std::array<uint32_t, MAX_CELL>;

    WIDE wide() const {
        static constexpr WIDE ALL = ~WIDE{0};
        static constexpr WIDE CELLS_IN_USE[] = {0, ALL >> 96, ALL >> 64, ALL >> 32, ALL};
        return std::bit_cast<WIDE>(m_cells) & CELLS_IN_USE[static_cast<unsigned>(m_length) > MAX_CELL ? 0 : m_length];
    }

    // In two 64-bit halves: a store of four cells, or a length from 128-bit shifts, costs more than the product.
    BIG_ULONG128& assign(WIDE value) {
        const auto low = static_cast<uint64_t>(value);
        const auto high = static_cast<uint64_t>(value >> 64);
        std::memcpy(&m_cells[0], &low, sizeof low);
        std::memcpy(&m_cells[2], &high, sizeof high);
        m_length = high != 0 ? (high >> 32 != 0 ? 4 : 3) : (low >> 32 != 0 ? 2 : 1);
        return *this;
    }

    // Adds the addend shifted up by `position` cells.
    void partial_add(int position, const BIG_ULONG128& addend);
    BIG_ULONG128 multiply_by_cells(const BIG_ULONG128& other) const;

    int32_t m_length = 1;
    CELLS m_cells{};
};

// In 64-bit halves: two factors with a high half always overflow, and otherwise one product of halves and a carry
// decide. The compiler's check of a full 128-bit product costs more.
inline BIG_ULONG128 BIG_ULONG128::operator*(const BIG_ULONG128& other) const {
    const WIDE left = wide();
    const WIDE right = other.wide();
    const auto left_high = static_cast<uint64_t>(left >> 64);
    const auto right_high = static_cast<uint64_t>(right >> 64);
    const WIDE low = WIDE{static_cast<uint64_t>(left)} * static_cast<uint64_t>(right);
    uint64_t high = 0;
    if ((left_high != 0 && right_high != 0) ||
        __builtin_mul_overflow(left_high | right_high, static_cast<uint64_t>(left_high != 0 ? right : left), &high) ||
        __builtin_add_overflow(high, static_cast<uint64_t>(low >> 64), &high)) [[unlikely]] {
        return multiply_by_cells(other);  // reports the step that overflows
    }
    return BIG_ULONG128().assign(WIDE{high} << 64 | static_cast<uint64_t>(low));
}
