#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>

#include "testing/internal_error.h"
#include "trelk/nuk/gen/numeric/gen_bindata.h"
#include "trelk/nuk/gen/numeric/gen_math.h"
#include "trelk/nuk/gen/numeric/gen_rand.h"

namespace {

using WIDE = __int128;

template <typename T>
class Math : public testing::Test {
protected:
    static constexpr T LOWEST = std::numeric_limits<T>::min();

    // Values of every bit length and both signs.
    T draw() { return static_cast<T>(m_random()) >> (m_random() % (sizeof(T) * 8)); }

    static bool fits(WIDE value) { return value == static_cast<T>(value); }

    std::mt19937_64 m_random{7};
};

using WIDTHS = testing::Types<int, int64_t>;
TYPED_TEST_SUITE(Math, WIDTHS);

TYPED_TEST(Math, AgreesWithWideArithmetic) {
    using T = TypeParam;
    for (int round = 0; round < 100'000; ++round) {
        const T a = this->draw();
        const T b = this->draw();
        bool sum = false, difference = false, product = false;
        ASSERT_EQ(GEN_MATH::add_of(a, b, sum), static_cast<T>(WIDE{a} + b));
        ASSERT_EQ(GEN_MATH::subtract_of(a, b, difference), static_cast<T>(WIDE{a} - b));
        ASSERT_EQ(GEN_MATH::multiply_of(a, b, product), static_cast<T>(WIDE{a} * b));
        ASSERT_EQ(sum, !this->fits(WIDE{a} + b));
        ASSERT_EQ(difference, !this->fits(WIDE{a} - b));
        if (!this->fits(WIDE{a} * b)) {
            ASSERT_TRUE(product) << a << " * " << b;
        } else if (this->fits(WIDE{a} * b * 4)) {  // nearer to the limit it may err on the safe side
            ASSERT_FALSE(product) << a << " * " << b;
        }
        ASSERT_EQ(std::abs(GEN_MATH::gcd(a, b)), std::gcd(a, b));
    }
}

TYPED_TEST(Math, ASumOfFractionsIsExactOrFlagged) {
    int exact = 0;
    for (int round = 0; round < 100'000; ++round) {
        const TypeParam n1 = this->draw(), d1 = this->draw() | 1, n2 = this->draw(), d2 = this->draw() | 2;
        TypeParam numerator = 0, denominator = 0;
        bool overflow = false;
        GEN_MATH::add_fractions_of(n1, d1, n2, d2, numerator, denominator, overflow);
        if (!overflow) {
            ++exact;
            const WIDE scale = WIDE{d1} * d2 / denominator;
            ASSERT_TRUE(scale * denominator == WIDE{d1} * d2 && scale * numerator == WIDE{n1} * d2 + WIDE{n2} * d1);
        }
    }
    EXPECT_GT(exact, 10'000);
}

TYPED_TEST(Math, TheLowestValueOverMinusOneDoesNotTrap) {
    using T = TypeParam;
    const T lowest = this->LOWEST;
    EXPECT_EQ(GEN_MATH::gcd<T>(lowest, -1), -1);
    EXPECT_EQ(GEN_MATH::gcd<T>(-1, lowest), -1);

    bool overflow = false;
    EXPECT_EQ(GEN_MATH::lcm_of<T>(-1, lowest, overflow), lowest);
    EXPECT_TRUE(overflow);

    T numerator = 0, denominator = 0;
    overflow = false;
    GEN_MATH::add_fractions_of<T>(1, lowest, 1, -1, numerator, denominator, overflow);
    EXPECT_TRUE(overflow);
}

TEST(MathRules, TheFlagIsStickyAndProductsErrOnTheSafeSide) {
    bool overflow = false;
    EXPECT_EQ(GEN_MATH::multiply_of(46'340, 46'340, overflow), 2'147'395'600);
    EXPECT_FALSE(overflow);
    EXPECT_EQ(GEN_MATH::multiply_of(-65'536, 32'768, overflow), INT32_MIN);
    EXPECT_EQ(GEN_MATH::multiply_of(GEN_MATH::add_of(1, 2, overflow), GEN_MATH::subtract_of(3, 1, overflow), overflow),
              6);
    EXPECT_TRUE(overflow);

    overflow = false;
    GEN_MATH::multiply_of<int64_t>(3, (int64_t{1} << 61) + 1, overflow);
    EXPECT_TRUE(overflow);
}

TEST(MathRules, DivisorsAndMultiples) {
    EXPECT_EQ(GEN_MATH::gcd(4, -6), -2);
    EXPECT_EQ(GEN_MATH::gcd(12, 18, 8), 2);
    int fractions[][4] = {{12, 18, 2, 3}, {0, 5, 0, 1}, {5, 0, 1, 0}, {0, 0, 0, 0}, {4, -6, 4, -6}};
    for (auto [numerator, denominator, expected_numerator, expected_denominator] : fractions) {
        GEN_MATH::gcd_simplify(numerator, denominator);
        EXPECT_EQ(std::pair(numerator, denominator), std::pair(expected_numerator, expected_denominator));
    }

    bool overflow = false;
    int numerator = 0, denominator = 0;
    GEN_MATH::add_fractions_of(1, 4, 1, 4, numerator, denominator, overflow);
    EXPECT_EQ(std::pair(numerator, denominator), std::pair(1, 2));
    EXPECT_EQ(GEN_MATH::lcm_of(4, 6, 10, overflow), 60);
    EXPECT_EQ(GEN_MATH::lcm_of(0, 0, 5, overflow), 0);
    EXPECT_EQ(GEN_MATH::lcm_of(5, 0, 0, overflow), 0);
    EXPECT_FALSE(overflow);

    EXPECT_INTERNAL_ERROR(GEN_MATH::lcm_of(0, 0, overflow), "x != 0 || y != 0");
    EXPECT_INTERNAL_ERROR(GEN_MATH::lcm_of(0, 0, 0, overflow), "x != 0 || y != 0 || z != 0");
    EXPECT_INTERNAL_ERROR(GEN_MATH::add_fractions_of(1, 2, 1, 0, numerator, denominator, overflow),
                          "denominator2 != 0");
}

TEST(Rand, TheSequenceFollowsFromTheSeed) {
    GEN_RAND random;
    for (const int expected : {38, 7719, 21'238}) {
        EXPECT_EQ(random.get_rand(), expected);
    }
    random.set_seed(0);
    EXPECT_EQ(random.get_rand(), 38);
}

TEST(Histogram, CountsIntoBinsAndCopiesDeeply) {
    GEN_BINDATA histogram(0, 10, 5);
    for (const double item : {0.0, 1.999, 2.0, 10.0}) {
        histogram.add_item(item);
    }
    GEN_BINDATA copy(-1, 1, 1);
    copy = histogram;
    histogram.add_item(0);

    EXPECT_EQ(copy.size(), 4u);
    EXPECT_EQ(copy.item_count(0), 2u);
    EXPECT_EQ(copy.item_count(1), 1u);
    EXPECT_EQ(copy.item_count(4), 1u);
    EXPECT_EQ(std::pair(copy.lowbound(1), copy.highbound(1)), std::pair(2.0, 4.0));
}

TEST(Histogram, BadArgumentsAreInternalErrors) {
    GEN_BINDATA histogram(0, 10, 5);
    EXPECT_INTERNAL_ERROR(histogram.add_item(10.000'001), "item >= m_low && item <= m_high");
    EXPECT_INTERNAL_ERROR(histogram.bin(NAN), "item >= m_low && item <= m_high");
    EXPECT_INTERNAL_ERROR(histogram.item_count(5), "0 <= bin && bin < m_num_bins");
    EXPECT_INTERNAL_ERROR(GEN_BINDATA(1, 1, 5), "m_high > m_low");
    EXPECT_INTERNAL_ERROR(GEN_BINDATA(0, 1, 0), "m_num_bins > 0");
    EXPECT_INTERNAL_ERROR(GEN_BINDATA(-INFINITY, 0, 1), "lowbound(i+1) == highbound(i)");
}

}  // namespace
