#include "trelk/nuk/gen/numeric/gen_rand.h"

int GEN_RAND::get_rand() {
    constexpr uint32_t MULTIPLIER = 214'013;
    constexpr uint32_t INCREMENT = 2'531'011;
    constexpr int DISCARDED_BITS = 16;  // the low bits of such a generator have short periods
    constexpr int LARGEST_RESULT = 0x7FFF;

    m_seed = static_cast<int32_t>(static_cast<uint32_t>(m_seed) * MULTIPLIER + INCREMENT);
    return (m_seed >> DISCARDED_BITS) & LARGEST_RESULT;
}
