#include "trelk/nuk/gen/numeric/gen_math.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "trelk/nuk/gen/internal/gen_check.h"

namespace {

int bit_length(int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    return static_cast<int>(std::bit_width(value < 0 ? -bits : bits));
}

// The processor traps on the most negative value divided by -1, for the remainder as for the quotient.
template <typename T>
T remainder_of(T dividend, T divisor) {
    return divisor == -1 ? 0 : dividend % divisor;
}

template <typename T>
T quotient_of(T dividend, T divisor, bool& overflow) {
    return divisor == -1 ? GEN_MATH::subtract_of<T>(0, dividend, overflow) : dividend / divisor;
}

}  // namespace

template <typename T>
T GEN_MATH::add_of(T a, T b, bool& overflow) {
    T sum;
    overflow |= __builtin_add_overflow(a, b, &sum);
    return sum;
}

template <typename T>
T GEN_MATH::subtract_of(T a, T b, bool& overflow) {
    T difference;
    overflow |= __builtin_sub_overflow(a, b, &difference);
    return difference;
}

template <typename T>
T GEN_MATH::multiply_of(T a, T b, bool& overflow) {
    const auto product = static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
    overflow |= bit_length(a) + bit_length(b) > std::numeric_limits<int64_t>::digits ||
                bit_length(product) > std::numeric_limits<T>::digits;
    return static_cast<T>(product);
}

// The order of the steps decides the sign of the result, and fractions are reduced or not by that sign.
template <typename T>
T GEN_MATH::gcd(T a, T b) {
    if (a != 0 && a < b) {
        b = remainder_of(b, a);
    }
    while (b != 0) {
        a = remainder_of(a, b);
        if (a == 0) {
            return b;
        }
        b = remainder_of(b, a);
    }
    return a;
}

template <typename T>
T GEN_MATH::gcd(T a, T b, T c) {
    return gcd(a, gcd(b, c));
}

template <typename T>
void GEN_MATH::gcd_simplify(T& numerator, T& denominator) {
    const T divisor = gcd(numerator, denominator);
    if (divisor > 1) {
        numerator /= divisor;
        denominator /= divisor;
    }
}

template <typename T>
T GEN_MATH::lcm_of(T x, T y, bool& overflow) {
    GEN_CHECK(x != 0 || y != 0);
    return multiply_of(x, quotient_of(y, gcd(x, y), overflow), overflow);
}

template <typename T>
T GEN_MATH::lcm_of(T x, T y, T z, bool& overflow) {
    GEN_CHECK(x != 0 || y != 0 || z != 0);
    const T partial = x == 0 && y == 0 ? 0 : lcm_of(x, y, overflow);
    return partial == 0 ? 0 : lcm_of(partial, z, overflow);
}

template <typename T>
void GEN_MATH::add_fractions_of(T numerator1, T denominator1, T numerator2, T denominator2, T& numerator,
                                T& denominator, bool& overflow) {
    GEN_CHECK(denominator1 != 0 && denominator2 != 0);
    denominator = lcm_of(denominator1, denominator2, overflow);
    const T term1 = multiply_of(numerator1, quotient_of(denominator, denominator1, overflow), overflow);
    const T term2 = multiply_of(numerator2, quotient_of(denominator, denominator2, overflow), overflow);
    numerator = add_of(term1, term2, overflow);
    gcd_simplify(numerator, denominator);
}

#define GEN_INSTANTIATE_MATH(T)                    \
    template T GEN_MATH::add_of(T, T, bool&);      \
    template T GEN_MATH::subtract_of(T, T, bool&); \
    template T GEN_MATH::multiply_of(T, T, bool&); \
    template T GEN_MATH::gcd(T, T);                \
    template T GEN_MATH::gcd(T, T, T);             \
    template void GEN_MATH::gcd_simplify(T&, T&);  \
    template T GEN_MATH::lcm_of(T, T, bool&);      \
    template T GEN_MATH::lcm_of(T, T, T, bool&);   \
    template void GEN_MATH::add_fractions_of(T, T, T, T, T&, T&, bool&)

GEN_INSTANTIATE_MATH(int);
GEN_INSTANTIATE_MATH(int64_t);
