#pragma once

#include "trelk/nuk/gen/gen_export.h"

// Integer arithmetic that reports overflow, for T = int and T = int64_t.
//
// A result that does not fit wraps and sets `overflow`. Nothing clears the flag, so a whole calculation is tested once:
//
//     bool overflow = false;
//     const int area = GEN_MATH::multiply_of(GEN_MATH::add_of(left, right, overflow), height, overflow);
//     if (overflow) ...
class GEN_EXPORT GEN_MATH {
public:
    template <typename T>
    static T add_of(T a, T b, bool& overflow);

    template <typename T>
    static T subtract_of(T a, T b, bool& overflow);

    // Errs on the safe side: it also flags a product equal to the most negative value, and any product whose
    // factors have 64 significant bits between them.
    template <typename T>
    static T multiply_of(T a, T b, bool& overflow);

    // The greatest common divisor. It may be negative when an argument is: gcd(4, -6) is -2.
    template <typename T>
    static T gcd(T a, T b);

    template <typename T>
    static T gcd(T a, T b, T c);

    // Divides both by their gcd() when that is above 1.
    template <typename T>
    static void gcd_simplify(T& numerator, T& denominator);

    // The least common multiple, which is 0 when an argument is. All arguments 0 is an internal error.
    template <typename T>
    static T lcm_of(T x, T y, bool& overflow);

    template <typename T>
    static T lcm_of(T x, T y, T z, bool& overflow);

    // The simplified sum of two fractions. A denominator of 0 is an internal error.
    template <typename T>
    static void add_fractions_of(T numerator1, T denominator1, T numerator2, T denominator2, T& numerator,
                                 T& denominator, bool& overflow);
};
