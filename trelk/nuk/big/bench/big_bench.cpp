#include <gmp.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "testing/benchmark.h"
#include "testing/child_process.h"
#include "trelk/nuk/big/big_radix.h"
#include "trelk/nuk/big/big_time.h"
#include "trelk/nuk/big/big_ulong128.h"

namespace {

using namespace brenvox_testing;
__extension__ using NATIVE = unsigned __int128;

// Digit by digit: the reference that both sides' results are checked against.
std::string reference_text(NATIVE value) {
    std::string reversed;
    do {
        reversed += static_cast<char>('0' + value % 10);
    } while ((value /= 10) != 0);
    return {reversed.rbegin(), reversed.rend()};
}

// The 19 digits of a piece below 10^19, leading zeros included.
char* nineteen_digits(char* out, uint64_t piece) {
    char digits[20];
    const char* end = std::to_chars(digits, digits + sizeof digits, piece).ptr;
    const auto length = static_cast<size_t>(end - digits);
    std::memset(out, '0', 19 - length);
    std::memcpy(out + 19 - length, digits, length);
    return out + 19;
}

// What a user writes: the value split at 10^19 into pieces that std::to_chars prints.
std::string text_of(NATIVE value) {
    constexpr uint64_t TEN_TO_19 = 10'000'000'000'000'000'000u;
    char text[40];
    char* end = text;
    if (value < TEN_TO_19) {
        end = std::to_chars(text, text + sizeof text, static_cast<uint64_t>(value)).ptr;
    } else {
        const NATIVE top = value / TEN_TO_19;
        const auto low = static_cast<uint64_t>(value % TEN_TO_19);
        if (top < TEN_TO_19) {
            end = std::to_chars(text, text + sizeof text, static_cast<uint64_t>(top)).ptr;
        } else {
            end = std::to_chars(text, text + sizeof text, static_cast<uint64_t>(top / TEN_TO_19)).ptr;
            end = nineteen_digits(end, static_cast<uint64_t>(top % TEN_TO_19));
        }
        end = nineteen_digits(end, low);
    }
    return {text, end};
}

std::string text_of(const BIG_ULONG128& value) {
    return value.to_string();
}

NATIVE native_of(NATIVE value) {
    return value;
}
NATIVE native_of(const BIG_ULONG128& value) {
    return NATIVE{value.get_high_qword()} << 64 | value.get_low_qword();
}
std::string checked_text(const std::string& text) {
    return text;
}
template <typename NUMBER>
std::string checked_text(const NUMBER& number) {
    return reference_text(native_of(number));
}

// Applies the operation to a thousand pairs of an 80-bit and a 40-bit number, and afterwards checks each result
// against the reference made from the native operation.
template <typename NUMBER, typename OPERATION, typename REFERENCE>
BENCHMARK_BODY on_pairs(OPERATION operation, REFERENCE reference) {
    return [operation, reference](benchmark::State& state) {
        std::mt19937_64 random;
        const auto forty_bits = [&] { return random() >> 24; };
        std::vector<std::pair<NUMBER, NUMBER>> pairs(1000);
        std::vector<std::string> expected;
        for (auto& pair : pairs) {
            const uint64_t x = forty_bits();
            const uint64_t y = forty_bits();
            const uint64_t z = forty_bits();
            pair = {NUMBER(x) * NUMBER(y), NUMBER(z)};
            expected.push_back(reference(NATIVE{x} * y, NATIVE{z}));
        }
        for (auto _ : state) {
            for (const auto& [a, b] : pairs) {
                benchmark::DoNotOptimize(operation(a, b));
            }
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            benchmark_check(state, checked_text(operation(pairs[i].first, pairs[i].second)) == expected[i],
                            "the value computed");
        }
    };
}

template <typename OPERATION, typename REFERENCE>
RATIO_CASE against_native(const std::string& name, const std::string& baseline, OPERATION operation,
                          REFERENCE reference) {
    return {"128-bit " + name + " / " + baseline, 3, on_pairs<BIG_ULONG128>(operation, reference),
            on_pairs<NATIVE>(operation, reference)};
}

void parse_time(benchmark::State& state) {
    const std::string text = "1.5 ns";
    for (auto _ : state) {
        benchmark::DoNotOptimize(BIG_TIME(text, false));
    }
    benchmark_check(state, BIG_TIME(text, false) == BIG_TIME(1500, BIG_TIME::PS), "the time read");
}

void parse_with_strtod(benchmark::State& state) {
    const std::string text = "1.5 ns";
    for (auto _ : state) {
        char* unit = nullptr;
        benchmark::DoNotOptimize(std::strtod(text.c_str(), &unit));
        benchmark::DoNotOptimize(std::strcmp(unit, " ns"));
    }
    char* unit = nullptr;
    benchmark_check(state, std::strtod(text.c_str(), &unit) == 1.5 && std::strcmp(unit, " ns") == 0, "the time read");
}

const std::string SIXTY_FOUR_KIBIBITS(65536, '1');

// Whatever the means, the decimal text must be the one that GMP gives, and the way back must give the bits.
void check_decimal(benchmark::State& state, const std::string& decimal, const std::string& bits) {
    static const std::string expected = [] {
        mpz_t value;
        mpz_init_set_str(value, SIXTY_FOUR_KIBIBITS.c_str(), 2);
        std::string text(mpz_sizeinbase(value, 10) + 2, '\0');
        mpz_get_str(text.data(), 10, value);
        mpz_clear(value);
        text.resize(std::strlen(text.c_str()));
        return text;
    }();
    benchmark_check(state, decimal == expected, "the decimal text");
    benchmark_check(state, bits == SIXTY_FOUR_KIBIBITS, "the bits read back");
}

void decimal_conversion(benchmark::State& state) {
    std::string decimal;
    std::string bits;
    for (auto _ : state) {
        big_radix_conversion(SIXTY_FOUR_KIBIBITS, &decimal, BIG_RADIX_BINARY, BIG_RADIX_UNSIGNED_DECIMAL, 0);
        big_radix_conversion(decimal, &bits, BIG_RADIX_UNSIGNED_DECIMAL, BIG_RADIX_BINARY, 0);
    }
    check_decimal(state, decimal, bits);
}

// The same texts through GMP's own conversions.
void decimal_conversion_with_gmp(benchmark::State& state) {
    std::string decimal;
    std::string bits;
    mpz_t value;
    mpz_init(value);
    for (auto _ : state) {
        mpz_set_str(value, SIXTY_FOUR_KIBIBITS.c_str(), 2);
        decimal.resize(mpz_sizeinbase(value, 10) + 2);
        mpz_get_str(decimal.data(), 10, value);
        decimal.resize(std::strlen(decimal.c_str()));
        mpz_set_str(value, decimal.c_str(), 10);
        bits.resize(mpz_sizeinbase(value, 2) + 2);
        mpz_get_str(bits.data(), 2, value);
        bits.resize(std::strlen(bits.c_str()));
    }
    mpz_clear(value);
    check_decimal(state, decimal, bits);
}

// Python times itself, so that its start is not counted.
double decimal_conversion_against_python() {
    const char* script = R"(
import sys, timeit
sys.set_int_max_str_digits(0)
bits = "1" * 65536
assert bin(int(str(int(bits, 2))))[2:] == bits
print(min(timeit.repeat(lambda: bin(int(str(int(bits, 2)))), number=1, repeat=20))))";
    const double python_seconds = std::stod(output_of({"python3", "-c", script}));

    std::chrono::duration<double> best = std::chrono::hours(1);
    for (int i = 0; i < 20; ++i) {
        std::string text = SIXTY_FOUR_KIBIBITS;
        const auto start = std::chrono::steady_clock::now();
        big_radix_conversion(text, &text, BIG_RADIX_BINARY, BIG_RADIX_UNSIGNED_DECIMAL, 0);
        big_radix_conversion(text, &text, BIG_RADIX_UNSIGNED_DECIMAL, BIG_RADIX_BINARY, 0);
        best = std::min<std::chrono::duration<double>>(best, std::chrono::steady_clock::now() - start);
        if (text != SIXTY_FOUR_KIBIBITS) {
            throw std::runtime_error("wrong result: the bits read back");
        }
    }
    return best.count() / python_seconds;
}

const auto multiplied = [](const auto& a, const auto& b) { return a * b; };
const auto divided = [](const auto& a, const auto& b) { return a / b; };
const auto printed = [](const auto& a, const auto&) { return text_of(a); };

const RATIO_CASE multiply = against_native("multiply", "unsigned __int128", multiplied,
                                           [](NATIVE a, NATIVE b) { return reference_text(a * b); });
const RATIO_CASE divide =
    against_native("divide", "unsigned __int128", divided, [](NATIVE a, NATIVE b) { return reference_text(a / b); });
const RATIO_CASE print = against_native("to_string", "std::to_chars of two halves", printed,
                                        [](NATIVE a, NATIVE) { return reference_text(a); });
const RATIO_CASE parse("parse \"1.5 ns\" / strtod", 10, parse_time, parse_with_strtod);
const RATIO_CASE decimal("65536 bits to decimal and back / GMP", 3, decimal_conversion, decimal_conversion_with_gmp);
const LIMIT_CASE decimal_against_python("65536 bits to decimal and back / Python", 5, "x",
                                        decimal_conversion_against_python);

}  // namespace
