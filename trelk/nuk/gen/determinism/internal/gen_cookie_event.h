#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trelk/nuk/gen/determinism/gen_cookie_buster.h"

// A logged cookie beside the one that the earlier run logged in its place.
struct GEN_COOKIE_EVENT {
    uint64_t id;
    const GEN::COOKIE_BUSTER::COOKIE& logged;
    const GEN::COOKIE_BUSTER::COOKIE& expected;
    bool watched;
    bool past_end;  // the earlier run logged no cookie with this ID

    // Descriptions are not compared.
    bool matches() const;

    // What the event report says about it.
    std::vector<std::string> lines() const;
};
