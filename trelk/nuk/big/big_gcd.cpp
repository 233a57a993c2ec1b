#include "trelk/nuk/big/big_gcd.h"

#include <numeric>
#include <utility>

#include "trelk/nuk/big/internal/big_common.h"

namespace {

template <typename NUMBER>
NUMBER gcd_by_remainders(NUMBER a, NUMBER b) {
    while (b != 0U) {
        a = std::exchange(b, a % b);
    }
    return a;
}

template <typename NUMBER>
NUMBER gcd_by_subtracting(NUMBER a, NUMBER b) {
    while (a != 0U && b != 0U) {
        if (a > b) {
            a -= b;
        } else {
            b -= a;
        }
    }
    return a + b;
}

int64_t divide_exactly(int64_t value, uint64_t divisor) {
    const auto magnitude = static_cast<int64_t>(big_magnitude(value) / divisor);
    return value < 0 ? big_negate_wrapping(magnitude) : magnitude;
}

}  // namespace

uint64_t big_gcd_modulo(int64_t a, int64_t b) {
    return gcd_by_remainders(big_magnitude(a), big_magnitude(b));
}

BIG_ULONG128 big_gcd_modulo(BIG_ULONG128 a, BIG_ULONG128 b) {
    return gcd_by_remainders(a, b);
}

uint64_t big_gcd_binary(int64_t a, int64_t b) {
    return std::gcd(big_magnitude(a), big_magnitude(b));
}

uint64_t big_gcd_additive(int64_t a, int64_t b) {
    return gcd_by_subtracting(big_magnitude(a), big_magnitude(b));
}

BIG_ULONG128 big_gcd_additive(BIG_ULONG128 a, BIG_ULONG128 b) {
    return gcd_by_subtracting(a, b);
}

void big_suppress_gcd(int64_t& a, int64_t& b) {
    const uint64_t divisor = big_gcd_modulo(a, b);
    if (divisor == 0) {
        return;
    }
    a = divide_exactly(a, divisor);
    b = divide_exactly(b, divisor);
    if (a < 0 && b < 0 && a != INT64_MIN && b != INT64_MIN) {
        a = -a;
        b = -b;
    }
}
