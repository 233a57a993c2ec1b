#pragma once

#include <cstdint>

#include "trelk/nuk/big/big_export.h"
#include "trelk/nuk/big/big_time.h"
#include "trelk/nuk/pdb/pdb_object.h"

// A frequency in hertz, as a double, and its conversion from and to a period in picoseconds. Zero is invalid.
class BIG_EXPORT BIG_FREQUENCY {
public:
    static const double BIG_INVALID_FREQUENCY;

    BIG_FREQUENCY() = default;
    explicit BIG_FREQUENCY(const BIG_TIME& time) { compute_from_big_time(time); }
    explicit BIG_FREQUENCY(int32_t period) { compute_from_period(period); }

    // BIG_INVALID_DELAY gives the invalid frequency, 0 an infinite one.
    void compute_from_period(int32_t period);

    // Takes a frequency as it is and anything else as a period. A period beyond 32 bits, and a frequency whose period
    // is below a picosecond, give the invalid frequency.
    void compute_from_big_time(BIG_TIME time);

    // Cut toward zero; BIG_INVALID_DELAY when the period does not fit. The invalid frequency leaves *period untouched.
    void compute_period(int32_t* period) const;
    void compute_period(int64_t* period) const;

    double get_value() const { return m_value; }
    bool is_valid() const { return m_value != BIG_INVALID_FREQUENCY; }
    void set_to_invalid_frequency() { m_value = BIG_INVALID_FREQUENCY; }

    BIG_FREQUENCY& operator*=(int64_t factor);
    BIG_FREQUENCY& operator/=(int64_t divisor);

    PDB_CLASS(BIG_FREQUENCY, PDB_ANY_SEG_BASE);

private:
    double m_value = 0.0;
};

BIG_EXPORT const BIG_FREQUENCY operator*(BIG_FREQUENCY frequency, int64_t factor);
BIG_EXPORT const BIG_FREQUENCY operator/(BIG_FREQUENCY frequency, int64_t divisor);
