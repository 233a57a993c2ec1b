#include "trelk/nuk/big/big_ulong128.h"

#include <fmt/compile.h>

#include <utility>

#include "trelk/nuk/big/internal/big_check.h"
#include "trelk/nuk/big/internal/big_debug.h"

static_assert(std::endian::native == std::endian::little, "the cells are read as one wide integer");

BIG_ULONG128::BIG_ULONG128(int value) {
    if (value < 0) {
        big_debug("Error: Negative number in BIG_ULONG128::BIG_ULONG128(int) ");
    } else {
        m_cells[0] = value;
    }
}

void BIG_ULONG128::partial_add(int position, const BIG_ULONG128& addend) {
    const int length = addend.m_length + position;
    BIG_CHECK_TEXT(length >= 0 && length <= MAX_CELL, "Overflow");
    BIG_CHECK_TEXT(m_length <= MAX_CELL, "i < BIG_ULONG128::MAX_CELL");
    WIDE sum = 0;
    const bool carry = __builtin_add_overflow(wide(), addend.wide() << (position * CELL_BITS), &sum);
    BIG_CHECK_TEXT(!carry, "(m_length+1) <= BIG_ULONG128::MAX_CELL");
    assign(sum);
}

BIG_ULONG128 BIG_ULONG128::multiply_by_cells(const BIG_ULONG128& other) const {
    BIG_ULONG128 product;
    for (int j = 0; j < other.m_length; ++j) {
        for (int i = 0; i < m_length; ++i) {
            product.partial_add(i + j, uint64_t{m_cells[i]} * other.m_cells[j]);
        }
    }
    return product;
}

BIG_ULONG128& BIG_ULONG128::operator+=(const BIG_ULONG128& other) {
    partial_add(0, other);
    return *this;
}

BIG_ULONG128& BIG_ULONG128::operator-=(const BIG_ULONG128& other) {
    BIG_CHECK_TEXT(other <= *this, "Underflow");
    return assign(wide() - other.wide());
}

BIG_ULONG128& BIG_ULONG128::operator%=(const BIG_ULONG128& other) {
    BIG_CHECK_TEXT(other.wide() != 0, "Modulo by Zero");
    return assign(wide() % other.wide());
}

BIG_ULONG128 BIG_ULONG128::operator/(const BIG_ULONG128& other) const {
    BIG_CHECK_TEXT(other.wide() != 0, "Division by Zero");
    return BIG_ULONG128().assign(wide() / other.wide());
}

BIG_ULONG128 BIG_ULONG128::operator%(const BIG_ULONG128& other) const {
    return *this - *this / other * other;
}

BIG_ULONG128 BIG_ULONG128::operator++(int) {
    return std::exchange(*this, *this + 1U);
}

BIG_ULONG128 BIG_ULONG128::operator--(int) {
    return std::exchange(*this, *this - 1U);
}

std::string BIG_ULONG128::to_string() const {
    return fmt::format(FMT_COMPILE("{}"), wide());
}

std::string& BIG_ULONG128::to_string(std::string* out) const {
    return *out = to_string();
}
