#include "trelk/nuk/ktl/ktl_hash_helper.h"

#include "trelk/nuk/ktl/internal/ktl_check.h"
#include "trelk/nuk/ktl/internal/ktl_primes.h"

unsigned ktl_hash_50_percent_increase_size(unsigned n) {
    const unsigned rval = ktl_find_prime(n, KTL_PRIME_STEP::HALF);
    KTL_CHECK(rval != 0);
    return rval;
}
