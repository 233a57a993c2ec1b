#pragma once

#include <cstdint>

#include "trelk/nuk/gen/gen_export.h"

// A small pseudo-random generator that gives the same sequence for the same seed everywhere.
// It is easy to predict, so never use it for secrets. Not thread-safe.
class GEN_EXPORT GEN_RAND {
public:
    explicit GEN_RAND(int32_t seed = 0) : m_seed(seed) {}

    void set_seed(int32_t seed) { m_seed = seed; }

    // The next number, from 0 to 32767.
    int get_rand();

private:
    int32_t m_seed;
};
