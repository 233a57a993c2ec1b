#include "trelk/nuk/ktl/ktl_bloom_filter.h"

#include <cmath>

#include "trelk/nuk/ktl/internal/ktl_check.h"

namespace KTL {
namespace {

// The sizes of stored filters depend on these very digits.
constexpr double LN_2 = 0.693147181;
constexpr double LN_2_SHORT = 0.693147;
constexpr double LN_2_SQUARED = 0.480453;

}  // namespace

size_t bloom_filter_optimal_hash_count(size_t storage_bits, size_t item_count) {
    const double bits_per_item = static_cast<double>(storage_bits) / static_cast<double>(item_count);
    return static_cast<size_t>(std::ceil(bits_per_item * LN_2));
}

std::tuple<size_t, int> bloom_filter_optimal_storage_size_and_hash_count(size_t item_count,
                                                                         double false_positive_rate) {
    KTL_CHECK_TEXT(false_positive_rate < 1.0, "Target false positive rate should be less than 1.0");
    // Also refuses NaN; at 0 the logarithm is infinite, and the conversions below would be undefined.
    KTL_CHECK_TEXT(false_positive_rate > 0.0, "Target false positive rate should be greater than 0.0");
    const double bits_per_item = std::log(false_positive_rate) / -LN_2_SQUARED;
    const double bits = std::ceil(static_cast<double>(item_count) * bits_per_item);
    KTL_CHECK_TEXT(bits < 0x1p64, "The filter would need more bits than a size can hold");
    return {static_cast<size_t>(bits), static_cast<int>(bits_per_item * LN_2_SHORT)};
}

double bloom_filter_false_positive_rate(size_t storage_bits, int hash_count, int item_count) {
    const double insertions = static_cast<double>(hash_count) * item_count;
    const double chance_of_clear_bit = std::pow(1.0 - 1.0 / static_cast<double>(storage_bits), insertions);
    return std::pow(1.0 - chance_of_clear_bit, hash_count);
}

}  // namespace KTL
