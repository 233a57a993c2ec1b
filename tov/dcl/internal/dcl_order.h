#pragma once

#include <compare>

// -1, 0 or 1, as the library's compare functions answer.
constexpr int dcl_sign_of(std::strong_ordering order) {
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}
