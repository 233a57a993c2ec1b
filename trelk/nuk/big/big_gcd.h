// Greatest common divisors, of the magnitudes. With one zero argument the result is the other one.
#pragma once

#include <cstdint>

#include "trelk/nuk/big/big_export.h"
#include "trelk/nuk/big/big_ulong128.h"

// By remainders.
BIG_EXPORT uint64_t big_gcd_modulo(int64_t a, int64_t b);
BIG_EXPORT BIG_ULONG128 big_gcd_modulo(BIG_ULONG128 a, BIG_ULONG128 b);

// By halving and subtracting.
BIG_EXPORT uint64_t big_gcd_binary(int64_t a, int64_t b);

// By subtracting alone, which is slow when one argument is far larger than the other.
BIG_EXPORT uint64_t big_gcd_additive(int64_t a, int64_t b);
BIG_EXPORT BIG_ULONG128 big_gcd_additive(BIG_ULONG128 a, BIG_ULONG128 b);

// Reduces the pair as a fraction; two negative numbers also lose their signs, where 64 bits allow it.
BIG_EXPORT void big_suppress_gcd(int64_t& a, int64_t& b);
