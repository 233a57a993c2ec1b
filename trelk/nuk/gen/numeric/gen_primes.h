// Primes for the bucket counts of hash tables, and the search in them. Everything is a constant: any thread may use it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One row for each power of two from 16 on: primes near 1, 1.25, 1.5 and 1.75 times that power. The first of each row
// is the largest prime below the power, and the last entry the largest below 2^32.
// clang-format off
inline constexpr std::array<unsigned, 113> GEN_PRIMES = {
            13,         17,         23,         29,
            31,         37,         47,         53,
            61,         79,         97,        113,
           127,        157,        191,        223,
           251,        317,        383,        449,
           509,        641,        769,        907,
          1021,       1279,       1531,       1789,
          2039,       2557,       3067,       3583,
          4093,       5119,       6143,       7159,
          8191,      10243,      12289,      14341,
         16381,      20479,      24571,      28669,
         32749,      40961,      49157,      57347,
         65521,      81919,      98299,     114689,
        131071,     163841,     196613,     229373,
        262139,     327673,     393209,     458747,
        524287,     655357,     786431,     917503,
       1048573,    1310719,    1572869,    1835003,
       2097143,    2621431,    3145721,    3670013,
       4194301,    5242877,    6291449,    7340033,
       8388593,   10485751,   12582917,   14680063,
      16777213,   20971529,   25165813,   29360147,
      33554393,   41943049,   50331653,   58720253,
      67108859,   83886091,  100663291,  117440509,
     134217689,  167772161,  201326557,  234881033,
     268435399,  335544301,  402653171,  469762043,
     536870909,  671088637,  805306357,  939524087,
    1073741789, 1342177237, 1610612711, 1879048183,
    2147483647, 2684354557, 3221225461, 3758096383,
    4294967291,
};
// clang-format on

// The distance between the entries that a search considers, named for the growth that it brings.
enum class GEN_PRIME_STEP : size_t { QUARTER = 1, HALF = 2, DOUBLE = 4 };

// The first considered prime that is at least `minimum`; 0 when there is none.
constexpr unsigned gen_find_prime(uint64_t minimum, GEN_PRIME_STEP step) {
    for (size_t index = 0; index < GEN_PRIMES.size(); index += static_cast<size_t>(step)) {
        if (GEN_PRIMES[index] >= minimum) {
            return GEN_PRIMES[index];
        }
    }
    return 0;
}
