// Decimal texts of any length, converted nine digits or 32 bits at a step.
#include <algorithm>
#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "trelk/nuk/big/internal/big_bit_text.h"

namespace {

constexpr int DIGITS_PER_LIMB = 9;
constexpr int BITS_PER_LIMB = 32;
constexpr uint64_t DECIMAL_BASE = 1'000'000'000;
constexpr uint64_t BINARY_BASE = uint64_t{1} << BITS_PER_LIMB;

// limbs = limbs * factor + addend, for a number in BASE whose least significant limb is first.
template <uint64_t BASE>
void multiply_and_add(std::vector<uint32_t>& limbs, uint64_t factor, uint64_t addend) {
    uint64_t carry = addend;
    for (uint32_t& limb : limbs) {
        carry += limb * factor;
        limb = static_cast<uint32_t>(carry % BASE);
        carry /= BASE;
    }
    for (; carry != 0; carry /= BASE) {
        limbs.push_back(static_cast<uint32_t>(carry % BASE));
    }
}

std::string without_leading_zeros(const std::string& text) {
    const size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? "0" : text.substr(first);
}

}  // namespace

std::string big_decimal_to_bits(std::string_view digits) {
    std::vector<uint32_t> limbs;
    big_for_each_group(digits, DIGITS_PER_LIMB, [&](std::string_view group) {
        uint32_t value = 0;
        std::from_chars(group.data(), group.data() + group.size(), value);
        multiply_and_add<BINARY_BASE>(limbs, DECIMAL_BASE, value);
    });
    std::string bits;
    std::for_each(limbs.rbegin(), limbs.rend(), [&](uint32_t limb) { big_append_bits(bits, limb, BITS_PER_LIMB); });
    return without_leading_zeros(bits);
}

std::string big_bits_to_decimal(std::string_view bits) {
    std::vector<uint32_t> limbs;
    big_for_each_group(bits, BITS_PER_LIMB, [&](std::string_view group) {
        multiply_and_add<DECIMAL_BASE>(limbs, BINARY_BASE, big_value_of_bits(group));
    });
    return without_leading_zeros(fmt::format("{:09}", fmt::join(limbs.rbegin(), limbs.rend(), "")));
}
