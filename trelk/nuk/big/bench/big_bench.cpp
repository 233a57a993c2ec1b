#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "testing/benchmark.h"
#include "testing/child_process.h"
#include "trelk/nuk/big/big_radix.h"
#include "trelk/nuk/big/big_time.h"
#include "trelk/nuk/big/big_ulong128.h"

namespace {

using namespace brenvox_testing;
__extension__ using NATIVE = unsigned __int128;

std::string text_of(NATIVE value) {
    std::string reversed;
    do {
        reversed += static_cast<char>('0' + value % 10);
    } while ((value /= 10) != 0);
    return {reversed.rbegin(), reversed.rend()};
}

std::string text_of(const BIG_ULONG128& value) {
    return value.to_string();
}

// Applies the operation to a thousand pairs of an 80-bit and a 40-bit number.
template <typename NUMBER, typename OPERATION>
BENCHMARK_BODY on_pairs(OPERATION operation) {
    return [operation](benchmark::State& state) {
        std::mt19937_64 random;
        const auto forty_bits = [&] { return NUMBER(random() >> 24); };
        std::vector<std::pair<NUMBER, NUMBER>> pairs(1000);
        for (auto& pair : pairs) {
            pair = {forty_bits() * forty_bits(), forty_bits()};
        }
        for (auto _ : state) {
            for (const auto& [a, b] : pairs) {
                benchmark::DoNotOptimize(operation(a, b));
            }
        }
    };
}

template <typename OPERATION>
RATIO_CASE against_native(const std::string& name, OPERATION operation) {
    return {"128-bit " + name + " / unsigned __int128", 3, on_pairs<BIG_ULONG128>(operation),
            on_pairs<NATIVE>(operation)};
}

void parse_time(benchmark::State& state) {
    const std::string text = "1.5 ns";
    for (auto _ : state) {
        benchmark::DoNotOptimize(BIG_TIME(text, false));
    }
}

void parse_with_strtod(benchmark::State& state) {
    const std::string text = "1.5 ns";
    for (auto _ : state) {
        char* unit = nullptr;
        benchmark::DoNotOptimize(std::strtod(text.c_str(), &unit));
        benchmark::DoNotOptimize(std::strcmp(unit, " ns"));
    }
}

// Python times itself, so that its start is not counted.
double decimal_conversion_against_python() {
    const char* script = R"(
import sys, timeit
sys.set_int_max_str_digits(0)
bits = "1" * 65536
print(min(timeit.repeat(lambda: bin(int(str(int(bits, 2)))), number=1, repeat=20))))";
    const double python_seconds = std::stod(output_of({"python3", "-c", script}));

    std::chrono::duration<double> best = std::chrono::hours(1);
    for (int i = 0; i < 20; ++i) {
        std::string text(65536, '1');
        const auto start = std::chrono::steady_clock::now();
        big_radix_conversion(text, &text, BIG_RADIX_BINARY, BIG_RADIX_UNSIGNED_DECIMAL, 0);
        big_radix_conversion(text, &text, BIG_RADIX_UNSIGNED_DECIMAL, BIG_RADIX_BINARY, 0);
        best = std::min<std::chrono::duration<double>>(best, std::chrono::steady_clock::now() - start);
    }
    return best.count() / python_seconds;
}

const RATIO_CASE multiply = against_native("multiply", [](const auto& a, const auto& b) { return a * b; });
const RATIO_CASE divide = against_native("divide", [](const auto& a, const auto& b) { return a / b; });
const RATIO_CASE print = against_native("to_string", [](const auto& a, const auto&) { return text_of(a); });
const RATIO_CASE parse("parse \"1.5 ns\" / strtod", 10, parse_time, parse_with_strtod);
const LIMIT_CASE decimal("65536 bits to decimal and back / Python", 5, "x", decimal_conversion_against_python);

}  // namespace
