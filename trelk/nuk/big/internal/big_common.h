#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

inline constexpr int64_t BIG_PICOSECONDS_PER_SECOND = 1'000'000'000'000;
inline constexpr std::string_view BIG_DIGITS = "0123456789";
inline constexpr std::string_view BIG_NUMBER_CHARACTERS = "1234567890.-+";

// Right also for the most negative value.
constexpr uint64_t big_magnitude(int64_t value) {
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

constexpr int64_t big_negate_wrapping(int64_t value) {
    return static_cast<int64_t>(0 - static_cast<uint64_t>(value));
}

// 1 when the text begins with a sign, else 0.
constexpr size_t big_sign_length(std::string_view number) {
    return number.starts_with('-') || number.starts_with('+') ? 1 : 0;
}

// Whether cutting the value toward zero gives a number of that signed type.
template <typename INTEGER>
bool big_fits(double value) {
    const auto lowest = static_cast<double>(std::numeric_limits<INTEGER>::min());  // a power of two, so exact
    return std::trunc(value) >= lowest && value < -lowest;
}
