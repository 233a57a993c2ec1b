#pragma once

#include <cstdint>

#include "trelk/nuk/big/big_export.h"
#include "trelk/nuk/pdb/pdb_object.h"

// A number that is an exact fraction of 64-bit integers for as long as that is possible, and always a double too.
// An overflow, or an operand that is no fraction, silently leaves only the double. A denominator may be negative.
class BIG_EXPORT BIG_FRACTION {
public:
    BIG_FRACTION() = default;

    // Only 0.0 starts as a fraction; see fractionalize.
    BIG_FRACTION(double value) : m_denominator(value == 0.0 ? 1 : 0), m_value(value) {}
    BIG_FRACTION(int64_t numerator, int64_t denominator);

    bool is_fractional() const { return m_denominator != 0; }
    double get_value() const { return m_value; }

    // Internal errors unless is_fractional().
    int64_t get_numerator() const;
    int64_t get_denominator() const;

    // Makes a fraction of a value that is a whole number of millionths. False, with nothing changed, for any other.
    bool fractionalize();

    // Sums are reduced, quotients are not.
    BIG_FRACTION& operator+=(const BIG_FRACTION& other);
    BIG_FRACTION& operator-=(const BIG_FRACTION& other);
    BIG_FRACTION& operator/=(const BIG_FRACTION& other);

    // Exact for fractions where 64 bits allow, else within EQUALITY_PRECISION.
    friend BIG_EXPORT bool operator==(const BIG_FRACTION& a, const BIG_FRACTION& b);

    PDB_CLASS(BIG_FRACTION, PDB_ANY_SEG_BASE);

private:
    static constexpr double EQUALITY_PRECISION = 1e-10;  // relative

    void keep_only_the_double() { m_numerator = m_denominator = 0; }

    int64_t m_numerator = 0;
    int64_t m_denominator = 1;
    double m_value = 0.0;
};

BIG_EXPORT const BIG_FRACTION operator/(BIG_FRACTION dividend, const BIG_FRACTION& divisor);
