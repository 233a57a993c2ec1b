#include "trelk/nuk/big/big_ulong64.h"

#include "trelk/nuk/big/internal/big_check.h"
#include "trelk/nuk/big/internal/big_common.h"

std::string big_long64_to_string(int64_t value) {
    return std::to_string(value);
}

std::string& big_long64_to_string(int64_t value, std::string* out) {
    return *out = std::to_string(value);
}

std::string big_ulong64_to_string(uint64_t value) {
    return std::to_string(value);
}

std::string& big_ulong64_to_string(uint64_t value, std::string* out) {
    return *out = std::to_string(value);
}

uint64_t big_ulong64_from_string(const std::string& text) {
    constexpr int MAX_DIGITS = 20;
    uint64_t value = 0;
    int digits = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            const bool overflow = ++digits > MAX_DIGITS || __builtin_mul_overflow(value, 10, &value) ||
                                  __builtin_add_overflow(value, c - '0', &value);
            BIG_CHECK_TEXT(!overflow, "big number over flow");
        }
    }
    return value;
}

int64_t big_long64_from_string(const std::string& text) {
    const auto value = static_cast<int64_t>(big_ulong64_from_string(text));
    return text.find('-') != std::string::npos ? big_negate_wrapping(value) : value;
}
