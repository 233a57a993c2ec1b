#include "trelk/nuk/big/big_frequency.h"

#include "trelk/nuk/big/internal/big_common.h"

const double BIG_FREQUENCY::BIG_INVALID_FREQUENCY = 0.0;

namespace {

template <typename INTEGER>
void store_period(double frequency, INTEGER* period) {
    if (frequency != BIG_FREQUENCY::BIG_INVALID_FREQUENCY) {
        const double exact = BIG_PICOSECONDS_PER_SECOND / frequency;
        *period = big_fits<INTEGER>(exact) ? static_cast<INTEGER>(exact) : BIG_INVALID_DELAY;
    }
}

}  // namespace

void BIG_FREQUENCY::compute_from_period(int32_t period) {
    m_value =
        period == BIG_INVALID_DELAY ? BIG_INVALID_FREQUENCY : BIG_PICOSECONDS_PER_SECOND / static_cast<double>(period);
}

void BIG_FREQUENCY::compute_from_big_time(BIG_TIME time) {
    const int32_t period = time.convert_to_tsm_delay();
    if (BIG_TIME::get_unit_category(time.get_time_unit()) == BIG_TIME::FREQUENCY_CATEGORY) {
        m_value = period == 0 ? BIG_INVALID_FREQUENCY : static_cast<double>(time.get_time_value());
    } else {
        compute_from_period(period);
    }
}

void BIG_FREQUENCY::compute_period(int32_t* period) const {
    store_period(m_value, period);
}

void BIG_FREQUENCY::compute_period(int64_t* period) const {
    store_period(m_value, period);
}

BIG_FREQUENCY& BIG_FREQUENCY::operator*=(int64_t factor) {
    m_value *= static_cast<double>(factor);
    return *this;
}

BIG_FREQUENCY& BIG_FREQUENCY::operator/=(int64_t divisor) {
    m_value /= static_cast<double>(divisor);
    return *this;
}

const BIG_FREQUENCY operator*(BIG_FREQUENCY frequency, int64_t factor) {
    return frequency *= factor;
}

const BIG_FREQUENCY operator/(BIG_FREQUENCY frequency, int64_t divisor) {
    return frequency /= divisor;
}
