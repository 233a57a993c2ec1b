#include "trelk/nuk/big/big_radix.h"

#include <gtest/gtest.h>

#include "testing/internal_error.h"
#include "trelk/nuk/big/tests/python_cases.h"

namespace {

constexpr auto BIN = BIG_RADIX_BINARY, HEX = BIG_RADIX_HEXADECIMAL, SIGNED = BIG_RADIX_SIGNED_DECIMAL,
               UNSIGNED = BIG_RADIX_UNSIGNED_DECIMAL, FLOATING = BIG_RADIX_FLOATING, ASCII = BIG_RADIX_ASCII;

TEST(BigRadix, NumericRadixesAgreeWithPython) {
    for (const auto& row : python_cases("radix")) {
        for (int from = BIN; from <= UNSIGNED; ++from) {
            for (int to = BIN; to <= UNSIGNED; ++to) {
                std::string result;
                EXPECT_EQ(
                    big_radix_conversion(row[1 + from], &result, BIG_RADIX(from), BIG_RADIX(to), std::stoi(row[0])),
                    BIG_CONVERT_OK)
                    << row[1 + from];
                EXPECT_EQ(result, row[1 + to]);
            }
        }
    }
}

// Long values take the divide-and-conquer path; some have long runs of zeros or nines in one half.
TEST(BigRadix, LongDecimalsAgreeWithPython) {
    for (const auto& row : python_cases("long_radix")) {
        const std::string& bits = row[0];
        const std::string& decimal = row[1];
        std::string result;
        EXPECT_EQ(big_radix_conversion(bits, &result, BIN, UNSIGNED, 0), BIG_CONVERT_OK);
        EXPECT_EQ(result, decimal) << bits.size() << " bits";
        EXPECT_EQ(big_radix_conversion(decimal, &result, UNSIGNED, BIN, 0), BIG_CONVERT_OK);
        EXPECT_EQ(result, bits) << decimal.size() << " digits";
        EXPECT_EQ(big_radix_conversion("0000" + decimal, &result, UNSIGNED, BIN, 0), BIG_CONVERT_OK);
        EXPECT_EQ(result, bits) << "with leading zeros";
    }
}

// Negative values as wide as the long ones, in two's complement of the given width.
TEST(BigRadix, LongSignedDecimalsAgreeWithPython) {
    for (const auto& row : python_cases("long_signed")) {
        const unsigned width = std::stoul(row[0]);
        const std::string& bits = row[1];
        const std::string& decimal = row[2];
        std::string result;
        EXPECT_EQ(big_radix_conversion(bits, &result, BIN, SIGNED, width), BIG_CONVERT_OK);
        EXPECT_EQ(result, decimal) << width << " bits";
        EXPECT_EQ(big_radix_conversion(decimal, &result, SIGNED, BIN, width), BIG_CONVERT_OK);
        EXPECT_EQ(result, bits) << decimal.size() << " digits";
    }
}

TEST(BigRadix, CarriesStatesWidthsAndForms) {
    const struct {
        const char* source;
        BIG_RADIX from, to;
        unsigned width;
        const char* expected;
        BIG_CONVERT_RESULT outcome = BIG_CONVERT_OK;
    } cases[] = {
        {"0f", HEX, BIN, 0, "1111"},
        {"1FF", HEX, HEX, 8, "FF", BIG_CONVERT_TRUNCATED},
        {"-9", SIGNED, BIN, 4, "0111", BIG_CONVERT_TRUNCATED},
        {"8", SIGNED, BIN, 4, "1000", BIG_CONVERT_TRUNCATED},
        {"5", UNSIGNED, SIGNED, 0, "5"},
        {"0101", BIN, SIGNED, 0, "5"},
        {"101", BIN, SIGNED, 0, "-3"},
        {"0X1", BIN, BIN, 8, "000000X1"},
        {"xx01", BIN, BIN, 0, "X01"},
        {"XX01", BIN, BIN, 6, "XXXX01"},
        {"H1", BIN, BIN, 4, "00H1"},
        {"1z-uwhlx", HEX, HEX, 0, "1Z-UWHLX"},
        {"0Z11", BIN, HEX, 0, "X"},
        {"1Z", BIN, UNSIGNED, 0, "X"},
        {"ZZZZ", BIN, SIGNED, 0, "Z"},
        {"X5", UNSIGNED, BIN, 0, "X"},
        {"HL", UNSIGNED, BIN, 0, "1010"},
        {"-", SIGNED, BIN, 0, "Z"},
        {"1a", UNSIGNED, BIN, 0, "X", BIG_CONVERT_ILLEGAL},
        {"A[66]\\[", ASCII, HEX, 0, "41425B"},
        {"41200A5CFF", HEX, ASCII, 0, "A[ ][10]\\\\[255]"},
        {"[x]", ASCII, HEX, 0, "X", BIG_CONVERT_ILLEGAL},
        {"0.5", FLOATING, SIGNED, 8, "64"},
        {"0.5", FLOATING, SIGNED, 65, "9223372036854775808"},
        {"-64", SIGNED, FLOATING, 8, "-0.5"},
        {"1e308", FLOATING, BIN, 64, "X", BIG_CONVERT_ILLEGAL},
        {"0.5", FLOATING, BIN, 0, "X", BIG_CONVERT_ILLEGAL},
        {"1", BIN, FLOATING, 1025, "oldX", BIG_CONVERT_ILLEGAL},
    };
    for (const auto& [source, from, to, width, expected, outcome] : cases) {
        std::string result = "old";
        EXPECT_EQ(big_radix_conversion(source, &result, from, to, width), outcome) << source;
        EXPECT_EQ(result, expected) << source;
    }
}

TEST(BigRadix, FindsTheFirstFaultOfAnAsciiText) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"[ ]\\\\]", 0, ""}, {"ab\\", 1, ""},
        {"[300]", 2, "300"}, {"[99999999999999999999]", 2, "99999999999999999999"},
        {"[1][x]", 3, "x"},  {"[]", 4, ""},
        {"[12", 5, ""},      {"[", 5, ""},
        {"a][", 6, ""}};
    for (const auto& [text, fault, offender] : cases) {
        std::string offending;
        BIG_ASCII_CHECK_RESULT result{};
        big_validate_ascii_string(text, &offending, &result);
        EXPECT_EQ(result, fault) << text;
        EXPECT_EQ(offending, offender);
    }
}

TEST(BigRadix, StatesAreNotLegalDigits) {
    EXPECT_TRUE(big_string_is_legal("1.5e-3", FLOATING));
    EXPECT_FALSE(big_string_is_legal("1X", BIN));
    EXPECT_FALSE(big_string_is_legal("\xC8", ASCII));
    EXPECT_INTERNAL_ERROR(big_string_is_legal("", BIN), "source.size() > 0");
    EXPECT_INTERNAL_ERROR(big_string_is_legal("1", BIG_RADIX(7)), "Invalid radix.");
}

}  // namespace
