// Bucket counts for hash tables, from one list of primes between 13 and 4,294,967,291 that grows by about a quarter
// a step. Each function returns a prime greater than `n`; when the list has none, that is an internal error.
#pragma once

#include "trelk/nuk/ktl/ktl_export.h"

// The next prime of the list.
KTL_EXPORT unsigned ktl_hash_lite_get_next_prime(unsigned n);
KTL_EXPORT unsigned ktl_hash_lite_25_percent_increase_size(unsigned n);

// The next among every second prime of the list: 13, 23, 31, 47, 61, ...
KTL_EXPORT unsigned ktl_hash_lite_50_percent_increase_size(unsigned n);
