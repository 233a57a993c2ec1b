#include "trelk/nuk/ktl/ktl_hash_helper.h"

#include "trelk/nuk/gen/numeric/gen_primes.h"
#include "trelk/nuk/ktl/internal/ktl_check.h"

unsigned ktl_hash_50_percent_increase_size(unsigned n) {
    const unsigned rval = gen_find_prime(n, GEN_PRIME_STEP::HALF);
    KTL_CHECK(rval != 0);
    return rval;
}
