#include "trelk/nuk/ktl/ktl_hash_lite.h"

#include "trelk/nuk/gen/numeric/gen_primes.h"
#include "trelk/nuk/ktl/internal/ktl_check.h"

namespace {

unsigned prime_above(unsigned n, GEN_PRIME_STEP step) {
    const unsigned rval = gen_find_prime(uint64_t{n} + 1, step);
    KTL_CHECK(rval != 0);
    return rval;
}

}  // namespace

unsigned ktl_hash_lite_get_next_prime(unsigned n) {
    return prime_above(n, GEN_PRIME_STEP::QUARTER);
}

unsigned ktl_hash_lite_25_percent_increase_size(unsigned n) {
    return prime_above(n, GEN_PRIME_STEP::QUARTER);
}

unsigned ktl_hash_lite_50_percent_increase_size(unsigned n) {
    return prime_above(n, GEN_PRIME_STEP::HALF);
}
