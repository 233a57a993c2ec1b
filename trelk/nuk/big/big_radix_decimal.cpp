// Decimal texts of any length. The digits are taken eighteen at a time and the bits 64 at a time, as limbs of a number
// in base 10^18 or 2^64. A short number changes base limb by limb; a long one is split in two, each half is converted,
// and the result is high * (the source base to the power of the low half's length) + low, in the target base.
// The products are long, so they use Karatsuba's method: the conversion costs little more than a few multiplications
// of numbers of its own size instead of growing with the square of the size.
#include <algorithm>
#include <charconv>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "trelk/nuk/big/internal/big_bit_text.h"

namespace {

__extension__ using WIDE = unsigned __int128;

constexpr int DIGITS_PER_LIMB = 18;
constexpr int BITS_PER_LIMB = 64;
constexpr uint64_t DECIMAL_BASE = 1'000'000'000'000'000'000;

// Below these sizes, in limbs, the plain methods are faster.
constexpr size_t PLAIN_CONVERSION = 8;
constexpr size_t PLAIN_PRODUCT = 64;

// A number in base 10^18 (DECIMAL) or 2^64, least significant limb first. Each limb is below the base.
using LIMBS = std::vector<uint64_t>;
using VIEW = std::span<const uint64_t>;

template <bool DECIMAL>
constexpr WIDE BASE = DECIMAL ? WIDE{DECIMAL_BASE} : WIDE{1} << 64;

// Keeps the lowest limb of *value and returns it; *value becomes what is carried on.
template <bool DECIMAL>
uint64_t take_limb(WIDE* value) {
    if constexpr (DECIMAL) {
        if (static_cast<uint64_t>(*value >> 64) == 0) {
            const auto narrow = static_cast<uint64_t>(*value);
            *value = narrow / DECIMAL_BASE;
            return narrow % DECIMAL_BASE;
        }
        const WIDE quotient = *value / DECIMAL_BASE;
        const auto limb = static_cast<uint64_t>(*value - quotient * DECIMAL_BASE);
        *value = quotient;
        return limb;
    } else {
        const auto limb = static_cast<uint64_t>(*value);
        *value >>= 64;
        return limb;
    }
}

VIEW trimmed(VIEW limbs) {
    while (!limbs.empty() && limbs.back() == 0) {
        limbs = limbs.first(limbs.size() - 1);
    }
    return limbs;
}

// limbs = limbs * factor + addend, where the factor is at most 2^64
template <bool DECIMAL>
void multiply_and_add(LIMBS& limbs, WIDE factor, uint64_t addend) {
    WIDE carry = addend;
    for (uint64_t& limb : limbs) {
        carry += limb * factor;
        limb = take_limb<DECIMAL>(&carry);
    }
    while (carry != 0) {
        limbs.push_back(take_limb<DECIMAL>(&carry));
    }
}

// sum[offset...] += addend; sum must be long enough to take the carry.
template <bool DECIMAL>
void add_into(std::span<uint64_t> sum, VIEW addend, size_t offset = 0) {
    WIDE carry = 0;
    size_t i = offset;
    for (const uint64_t limb : addend) {
        carry += WIDE{sum[i]} + limb;
        sum[i++] = take_limb<DECIMAL>(&carry);
    }
    for (; carry != 0; ++i) {
        carry += sum[i];
        sum[i] = take_limb<DECIMAL>(&carry);
    }
}

// difference -= subtrahend, which must not be larger.
template <bool DECIMAL>
void subtract_from(std::span<uint64_t> difference, VIEW subtrahend) {
    uint64_t borrow = 0;
    for (size_t i = 0; i < subtrahend.size() || borrow != 0; ++i) {
        const WIDE taken = WIDE{i < subtrahend.size() ? subtrahend[i] : 0} + borrow;
        borrow = difference[i] < taken ? 1 : 0;
        difference[i] = static_cast<uint64_t>(difference[i] + borrow * BASE<DECIMAL> - taken);
    }
}

template <bool DECIMAL>
LIMBS sum_of(VIEW a, VIEW b) {
    LIMBS sum(std::max(a.size(), b.size()) + 1);
    std::ranges::copy(a, sum.begin());
    add_into<DECIMAL>(sum, b);
    return sum;
}

// product[...] = a * b; product has room for a.size() + b.size() limbs, zeros. Column by column: the products of a
// column are independent of each other, so only each column's end waits for a division. A decimal column fits 128
// bits; a binary one sums the low and the high halves of its products apart.
template <bool DECIMAL>
void plain_product(std::span<uint64_t> product, VIEW a, VIEW b) {
    if (a.empty() || b.empty()) {
        return;
    }
    WIDE carry = 0;
    for (size_t k = 0; k + 1 < a.size() + b.size(); ++k) {
        const size_t first = k < b.size() ? 0 : k - b.size() + 1;
        const size_t last = std::min(k, a.size() - 1);
        if constexpr (DECIMAL) {
            WIDE column = carry;
            for (size_t i = first; i <= last; ++i) {
                column += WIDE{a[i]} * b[k - i];
            }
            product[k] = take_limb<DECIMAL>(&column);
            carry = column;
        } else {
            WIDE lows = static_cast<uint64_t>(carry);
            WIDE highs = carry >> 64;
            for (size_t i = first; i <= last; ++i) {
                const WIDE term = WIDE{a[i]} * b[k - i];
                lows += static_cast<uint64_t>(term);
                highs += term >> 64;
            }
            product[k] = static_cast<uint64_t>(lows);
            carry = (lows >> 64) + highs;
        }
    }
    product[a.size() + b.size() - 1] = static_cast<uint64_t>(carry);
}

template <bool DECIMAL>
void product_into(std::span<uint64_t> product, VIEW a, VIEW b);

// For b much shorter than a: a is cut into pieces of b's length, whose products are added in place.
template <bool DECIMAL>
void unbalanced_product(std::span<uint64_t> product, VIEW a, VIEW b) {
    LIMBS piece_product(2 * b.size());
    for (size_t start = 0; start < a.size(); start += b.size()) {
        const VIEW piece = a.subspan(start, std::min(b.size(), a.size() - start));
        std::ranges::fill(piece_product, 0);
        product_into<DECIMAL>(std::span(piece_product).first(piece.size() + b.size()), piece, b);
        add_into<DECIMAL>(product, trimmed(std::span(piece_product).first(piece.size() + b.size())), start);
    }
}

// a * b = high * B^2h + ((a0 + a1)(b0 + b1) - high - low) * B^h + low, with low = a0 b0 and high = a1 b1.
template <bool DECIMAL>
void product_into(std::span<uint64_t> product, VIEW a, VIEW b) {
    if (a.size() < b.size()) {
        std::swap(a, b);
    }
    if (b.size() < PLAIN_PRODUCT) {
        plain_product<DECIMAL>(product, a, b);
        return;
    }
    const size_t half = (a.size() + 1) / 2;
    if (b.size() <= half) {
        unbalanced_product<DECIMAL>(product, a, b);
        return;
    }
    const VIEW a0 = trimmed(a.first(half)), a1 = a.subspan(half);
    const VIEW b0 = trimmed(b.first(half)), b1 = b.subspan(half);
    LIMBS low(a0.size() + b0.size());
    LIMBS high(a1.size() + b1.size());
    product_into<DECIMAL>(low, a0, b0);
    product_into<DECIMAL>(high, a1, b1);
    const LIMBS a_sum = sum_of<DECIMAL>(a0, a1);
    const LIMBS b_sum = sum_of<DECIMAL>(b0, b1);
    const VIEW a_summed = trimmed(a_sum), b_summed = trimmed(b_sum);
    LIMBS middle(a_summed.size() + b_summed.size() + 1);
    product_into<DECIMAL>(middle, a_summed, b_summed);
    subtract_from<DECIMAL>(middle, trimmed(low));
    subtract_from<DECIMAL>(middle, trimmed(high));
    add_into<DECIMAL>(product, trimmed(low));
    add_into<DECIMAL>(product, trimmed(high), 2 * half);
    add_into<DECIMAL>(product, trimmed(middle), half);
}

template <bool DECIMAL>
LIMBS product_of(VIEW a, VIEW b) {
    a = trimmed(a);
    b = trimmed(b);
    if (a.empty() || b.empty()) {
        return {};
    }
    LIMBS product(a.size() + b.size());
    product_into<DECIMAL>(product, a, b);
    product.resize(trimmed(product).size());
    return product;
}

// Converts numbers to the other base. powers[k] is the source base to the power 2^k, in the target base; they are
// made as needed.
template <bool TO_DECIMAL>
class BASE_CHANGE {
public:
    LIMBS convert(VIEW source) {
        source = trimmed(source);
        if (source.size() <= PLAIN_CONVERSION) {
            LIMBS result;
            std::for_each(source.rbegin(), source.rend(),
                          [&](uint64_t limb) { multiply_and_add<TO_DECIMAL>(result, BASE<!TO_DECIMAL>, limb); });
            return result;
        }
        // The low part has a power of two of limbs, the high part the rest, which is no longer.
        size_t level = 0;
        while (size_t{2} << level < source.size()) {
            ++level;
        }
        const size_t low_size = size_t{1} << level;
        LIMBS result = product_of<TO_DECIMAL>(convert(source.subspan(low_size)), power(level));
        const LIMBS low = convert(source.first(low_size));
        result.resize(std::max(result.size(), low.size()) + 1);
        add_into<TO_DECIMAL>(result, low);
        result.resize(trimmed(result).size());
        return result;
    }

private:
    const LIMBS& power(size_t level) {
        if (m_powers.empty()) {
            LIMBS base;
            WIDE value = BASE<!TO_DECIMAL>;
            while (value != 0) {
                base.push_back(take_limb<TO_DECIMAL>(&value));
            }
            m_powers.push_back(std::move(base));
        }
        while (m_powers.size() <= level) {
            m_powers.push_back(product_of<TO_DECIMAL>(m_powers.back(), m_powers.back()));
        }
        return m_powers[level];
    }

    std::vector<LIMBS> m_powers;
};

std::string without_leading_zeros(const std::string& text) {
    const size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? "0" : text.substr(first);
}

// The groups of a text, least significant first.
template <typename READ>
LIMBS limbs_of(std::string_view text, size_t group_size, READ read) {
    LIMBS limbs;
    limbs.reserve(text.size() / group_size + 1);
    big_for_each_group(text, group_size, [&](std::string_view group) { limbs.push_back(read(group)); });
    std::ranges::reverse(limbs);
    return limbs;
}

}  // namespace

std::string big_decimal_to_bits(std::string_view digits) {
    const LIMBS decimal = limbs_of(digits, DIGITS_PER_LIMB, [](std::string_view group) {
        uint64_t value = 0;
        std::from_chars(group.data(), group.data() + group.size(), value);
        return value;
    });
    const LIMBS limbs = BASE_CHANGE<false>().convert(decimal);
    std::string bits;
    bits.reserve(limbs.size() * BITS_PER_LIMB);
    std::for_each(limbs.rbegin(), limbs.rend(), [&](uint64_t limb) {
        big_append_bits(bits, static_cast<uint32_t>(limb >> 32), 32);
        big_append_bits(bits, static_cast<uint32_t>(limb), 32);
    });
    return without_leading_zeros(bits);
}

std::string big_bits_to_decimal(std::string_view bits) {
    const LIMBS binary = limbs_of(bits, BITS_PER_LIMB, [](std::string_view group) {
        uint64_t value = 0;
        for (const char bit : group) {
            value = value << 1 | (bit == '1');
        }
        return value;
    });
    const LIMBS limbs = BASE_CHANGE<true>().convert(binary);
    return without_leading_zeros(fmt::format("{:018}", fmt::join(limbs.rbegin(), limbs.rend(), "")));
}
