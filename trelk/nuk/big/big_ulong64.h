// 64-bit integers as decimal text and back.
#pragma once

#include <cstdint>
#include <string>

#include "trelk/nuk/big/big_export.h"

// The forms with a pointer replace *out and return it.
BIG_EXPORT std::string big_long64_to_string(int64_t value);
BIG_EXPORT std::string& big_long64_to_string(int64_t value, std::string* out);
BIG_EXPORT std::string big_ulong64_to_string(uint64_t value);
BIG_EXPORT std::string& big_ulong64_to_string(uint64_t value, std::string* out);

// Reads the digits and skips every other character, so "1 000" is 1000. A value beyond 64 bits, or more than 20 digits,
// is an internal error: check outside input first.
BIG_EXPORT uint64_t big_ulong64_from_string(const std::string& text);

// The same, taken as two's complement and negated when a '-' stands anywhere.
BIG_EXPORT int64_t big_long64_from_string(const std::string& text);
