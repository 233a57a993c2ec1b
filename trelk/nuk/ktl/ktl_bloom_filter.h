// The arithmetic of Bloom filters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "trelk/nuk/ktl/ktl_export.h"

namespace KTL {

// The number of hashes that gives the fewest false positives. `item_count` must not be 0.
KTL_EXPORT size_t bloom_filter_optimal_hash_count(size_t storage_bits, size_t item_count);

// The (bits, hashes) that reach the given rate. A rate that is not above 0 and below 1, or one that would need more
// bits than a size_t holds, is an internal error.
KTL_EXPORT std::tuple<size_t, int> bloom_filter_optimal_storage_size_and_hash_count(size_t item_count,
                                                                                    double false_positive_rate);

// The chance that a filter holding `item_count` items claims to hold one more.
KTL_EXPORT double bloom_filter_false_positive_rate(size_t storage_bits, int hash_count, int item_count);

namespace DETAIL {

// Derives a sequence of indices below a modulus from one 64-bit hash.
struct LCG_MOD64_HASH_GENERATOR {
    static constexpr uint64_t MULTIPLIER = 0x369DEA0F31A53F85;
    static constexpr uint64_t INCREMENT = 0x255992D382208B61;

    uint64_t m_state;    // seeded with the hash
    uint32_t m_modulus;  // never 0

    constexpr unsigned operator()() {
        m_state = m_state * MULTIPLIER + INCREMENT;
        return static_cast<uint32_t>(m_state >> 32) % m_modulus;
    }
};

}  // namespace DETAIL
}  // namespace KTL
