#pragma once

#include "trelk/nuk/ktl/ktl_export.h"

// The first of the bucket counts 13, 23, 31, 47, 61, ... that is not less than `n`; unlike the functions of
// ktl_hash_lite.h it may return `n` itself. An `n` above 4,294,967,291 is an internal error.
KTL_EXPORT unsigned ktl_hash_50_percent_increase_size(unsigned n);
