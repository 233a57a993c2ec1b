#pragma once

// The character tests that inner loops need inlined.

constexpr bool gen_is_between(int c, int first, int last) {
    return c >= first && c <= last;
}

constexpr bool gen_is_digit(int c) {
    return gen_is_between(c, '0', '9');
}

constexpr int gen_fold_to_lower(int c) {
    return gen_is_between(c, 'A', 'Z') ? c - 'A' + 'a' : c;
}

constexpr int gen_fold_to_upper(int c) {
    return gen_is_between(c, 'a', 'z') ? c - 'a' + 'A' : c;
}

// A byte as a value from -128 to 127, whichever kind plain char is.
constexpr int gen_signed_byte(char c) {
    return static_cast<signed char>(c);
}
