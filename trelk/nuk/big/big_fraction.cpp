#include "trelk/nuk/big/big_fraction.h"

#include "trelk/nuk/big/internal/big_check.h"
#include "trelk/nuk/big/internal/big_common.h"
#include "trelk/nuk/gen/numeric/gen_math.h"

BIG_FRACTION::BIG_FRACTION(int64_t numerator, int64_t denominator)
    : m_numerator(numerator),
      m_denominator(denominator),
      m_value(static_cast<double>(numerator) / static_cast<double>(denominator)) {
    GEN_MATH::gcd_simplify(m_numerator, m_denominator);
}

int64_t BIG_FRACTION::get_numerator() const {
    BIG_CHECK(is_fractional());
    return m_numerator;
}

int64_t BIG_FRACTION::get_denominator() const {
    BIG_CHECK(is_fractional());
    return m_denominator;
}

bool BIG_FRACTION::fractionalize() {
    constexpr int64_t MILLION = 1'000'000;
    if (is_fractional()) {
        return true;
    }
    const double millionths = m_value * MILLION;
    if (!big_fits<int64_t>(millionths) || std::abs(millionths - std::trunc(millionths)) >= 1.0 / MILLION) {
        return false;
    }
    m_numerator = static_cast<int64_t>(millionths);
    m_denominator = MILLION;
    GEN_MATH::gcd_simplify(m_numerator, m_denominator);
    return true;
}

BIG_FRACTION& BIG_FRACTION::operator+=(const BIG_FRACTION& other) {
    bool inexact = !is_fractional() || !other.is_fractional();
    if (!inexact) {
        GEN_MATH::add_fractions_of(m_numerator, m_denominator, other.m_numerator, other.m_denominator, m_numerator,
                                   m_denominator, inexact);
    }
    if (inexact) {
        keep_only_the_double();
    }
    m_value += other.m_value;
    return *this;
}

BIG_FRACTION& BIG_FRACTION::operator-=(const BIG_FRACTION& other) {
    BIG_FRACTION negated = other;
    negated.m_value = -other.m_value;
    if (other.m_numerator == INT64_MIN) {
        negated.keep_only_the_double();
    } else {
        negated.m_numerator = -other.m_numerator;
    }
    return *this += negated;
}

BIG_FRACTION& BIG_FRACTION::operator/=(const BIG_FRACTION& other) {
    bool inexact = !is_fractional() || !other.is_fractional();
    // Both products first: `other` may be this object.
    const int64_t numerator = GEN_MATH::multiply_of(m_numerator, other.m_denominator, inexact);
    m_denominator = GEN_MATH::multiply_of(m_denominator, other.m_numerator, inexact);
    m_numerator = numerator;
    if (inexact) {
        keep_only_the_double();
    }
    m_value /= other.m_value;
    return *this;
}

const BIG_FRACTION operator/(BIG_FRACTION dividend, const BIG_FRACTION& divisor) {
    return dividend /= divisor;
}

bool operator==(const BIG_FRACTION& a, const BIG_FRACTION& b) {
    if (&a == &b) {
        return true;
    }
    if (a.is_fractional() && b.is_fractional()) {
        bool overflow = false;
        const int64_t left = GEN_MATH::multiply_of(a.m_numerator, b.m_denominator, overflow);
        const int64_t right = GEN_MATH::multiply_of(a.m_denominator, b.m_numerator, overflow);
        if (!overflow || (a.m_numerator == b.m_numerator && a.m_denominator == b.m_denominator)) {
            return left == right;
        }
    }
    return b.m_value == 0.0 ? a.m_value == 0.0 : std::abs(a.m_value / b.m_value - 1) < BIG_FRACTION::EQUALITY_PRECISION;
}
