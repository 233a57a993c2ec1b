#include <gtest/gtest.h>

#include <cmath>

#include "testing/internal_error.h"
#include "trelk/nuk/big/big_fraction.h"
#include "trelk/nuk/big/big_gcd.h"
#include "trelk/nuk/big/big_ulong128.h"
#include "trelk/nuk/big/big_ulong64.h"
#include "trelk/nuk/big/tests/python_cases.h"

namespace {

BIG_ULONG128 wide(const std::string& digits) {
    BIG_ULONG128 value;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
    }
    return value;
}

TEST(BigUlong128, AgreesWithPython) {
    for (const auto& row : python_cases("wide")) {
        const BIG_ULONG128 a = wide(row[0]);
        const BIG_ULONG128 b = wide(row[1]);
        const auto text = [&](int column, auto compute) {
            return row[column] == "none" ? "none" : compute().to_string();
        };
        EXPECT_EQ(row, (std::vector<std::string>{a.to_string(), b.to_string(), text(2, [&] { return a + b; }),
                                                 text(3, [&] { return a - b; }), text(4, [&] { return a * b; }),
                                                 (a / b).to_string(), (a % b).to_string(),
                                                 big_gcd_modulo(a, b).to_string()}));
        EXPECT_EQ(a < b, row[3] == "none");
    }
}

TEST(BigUlong128, NeverWraps) {
    const BIG_ULONG128 largest = wide("340282366920938463463374607431768211455");
    const BIG_ULONG128 cell = uint64_t{1} << 32;
    EXPECT_INTERNAL_ERROR(largest + 1, "(m_length+1) <= BIG_ULONG128::MAX_CELL");
    EXPECT_INTERNAL_ERROR(cell * cell * cell * cell, "Overflow");
    // At the top, where the carry out of the low halves decides.
    EXPECT_EQ(wide("113427455640312821154458202477256070485") * 3U, largest);
    EXPECT_INTERNAL_ERROR(wide("113427455640312821157532659822874329088") * 3U,
                          "(m_length+1) <= BIG_ULONG128::MAX_CELL");
    EXPECT_INTERNAL_ERROR(BIG_ULONG128()--, "Underflow");
    EXPECT_INTERNAL_ERROR(largest % 0, "Division by Zero");
    EXPECT_INTERNAL_ERROR(BIG_ULONG128(1) %= 0, "Modulo by Zero");
    EXPECT_TRUE(!BIG_ULONG128(-1));
}

TEST(BigUlong128, OnlyCellsWithinTheLengthCount) {
    BIG_ULONG128 value = (uint64_t{7} << 32) + 5;
    EXPECT_EQ(value.get_length(), 2);
    value.set_length(1);
    EXPECT_EQ(value.get_low_qword(), 5U);
    value.erase();
    EXPECT_FALSE(value.is_defined());
    EXPECT_FALSE(!value);
}

TEST(BigUlong64, SkipsNonDigitsAndRefusesOverflow) {
    EXPECT_EQ(big_ulong64_from_string("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(big_long64_from_string("12-3"), -123);
    EXPECT_EQ(big_long64_from_string(big_long64_to_string(INT64_MIN)), INT64_MIN);
    EXPECT_INTERNAL_ERROR(big_ulong64_from_string("18446744073709551616"), "big number over flow");
    EXPECT_INTERNAL_ERROR(big_ulong64_from_string("000000000000000000001"), "big number over flow");
}

TEST(BigGcd, AllAlgorithmsAgreeOnSignsAndZeros) {
    const std::vector<std::array<int64_t, 5>> cases = {
        {12, -18, 6, 2, -3}, {-4, -6, 2, 2, 3}, {0, -7, 7, 0, -1}, {5, 0, 5, 1, 0}, {0, 0, 0, 0, 0}};
    for (auto [a, b, gcd, reduced_a, reduced_b] : cases) {
        EXPECT_EQ(big_gcd_modulo(a, b), uint64_t(gcd));
        EXPECT_EQ(big_gcd_binary(a, b), uint64_t(gcd));
        EXPECT_EQ(big_gcd_additive(a, b), uint64_t(gcd));
        big_suppress_gcd(a, b);
        EXPECT_EQ(std::pair(a, b), std::pair(reduced_a, reduced_b));
    }
}

std::string text_of(const BIG_FRACTION& fraction) {
    return std::to_string(fraction.get_numerator()) + '/' + std::to_string(fraction.get_denominator());
}

TEST(BigFraction, ASumIsExactUntilItOverflowsAndThenKeepsTheDouble) {
    BIG_FRACTION sum;
    int exact_sums = 0;
    for (const auto& row : python_cases("fractions")) {
        sum += BIG_FRACTION(std::stoi(row[0]), std::stoi(row[1]));
        EXPECT_NEAR(sum.get_value(), std::stod(row[3]), 1e-9);
        if (sum.is_fractional()) {
            EXPECT_EQ(text_of(sum), row[2]);
            ++exact_sums;
        }
    }
    EXPECT_GE(exact_sums, 5);
    EXPECT_INTERNAL_ERROR(sum.get_numerator(), "is_fractional()");
}

TEST(BigFraction, DividesSubtractsAndCompares) {
    EXPECT_EQ(text_of(BIG_FRACTION(1, 2) / BIG_FRACTION(3, 4)), "4/6");
    EXPECT_EQ(text_of(BIG_FRACTION(1, 2) -= BIG_FRACTION(2, 4)), "0/1");
    EXPECT_FALSE((BIG_FRACTION(1, 2) / 0.0).is_fractional());
    EXPECT_FALSE((BIG_FRACTION() -= BIG_FRACTION(INT64_MIN, 1)).is_fractional());
    EXPECT_TRUE(BIG_FRACTION(1, 3) == 0.3333333333333);
    EXPECT_FALSE(BIG_FRACTION(1, 3) == BIG_FRACTION(333333333333, 1000000000000));
}

TEST(BigFraction, FractionalizesOnlyWholeMillionths) {
    BIG_FRACTION quarter = 0.25;
    ASSERT_TRUE(quarter.fractionalize());
    EXPECT_EQ(text_of(quarter), "1/4");
    for (const double value : {1.0 / 3, -1.0 / 3, -1e13, HUGE_VAL, std::nan("")}) {
        EXPECT_FALSE(BIG_FRACTION(value).fractionalize()) << value;
    }
}

}  // namespace
