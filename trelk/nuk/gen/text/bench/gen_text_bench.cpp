#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "testing/benchmark.h"
#include "trelk/nuk/gen/text/gen_string.h"

namespace {

using brenvox_testing::RATIO_CASE;

const std::vector<std::string>& million_names() {
    static const auto names = [] {
        const char* const stems[] = {"file", "top/core_", "data_bus[", "u"};
        std::mt19937 random(1);
        std::vector<std::string> result(1'000'000);
        for (std::string& name : result) {
            name = stems[random() % std::size(stems)] + std::to_string(random() % 1000) + "_r" +
                   std::to_string(random() % 100'000);
        }
        return result;
    }();
    return names;
}

template <class COMPARE>
auto sorting_with(COMPARE compare) {
    return [compare](benchmark::State& state) {
        const std::vector<std::string>& unsorted = million_names();
        for (auto _ : state) {
            state.PauseTiming();
            std::vector<std::string> names = unsorted;
            state.ResumeTiming();
            std::ranges::sort(names, [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
            state.PauseTiming();
            brenvox_testing::benchmark_check(
                state,
                std::ranges::is_sorted(names,
                                       [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; }) &&
                    names.size() == unsorted.size(),
                "the names in order");
            state.ResumeTiming();
        }
    };
}

const RATIO_CASE sort_names("sort a million names", 1.5,
                            sorting_with([](const std::string& a, const std::string& b) { return gen_lexcmp(a, b); }),
                            sorting_with([](const std::string& a, const std::string& b) {
                                return strverscmp(a.c_str(), b.c_str());
                            }));

// The last text formatted, by either side.
std::string formatted;

// It appends, so each call starts from a new text, as a caller's would.
void with_formatmessage(const char* format, va_list arguments) {
    std::string text;
    benchmark::DoNotOptimize(gen_formatmessage(text, format, arguments));
    formatted.swap(text);
}

void with_snprintf(const char* format, va_list arguments) {
    char text[256];
    formatted.assign(text, std::vsnprintf(text, sizeof text, format, arguments));
}

using FORMATTER = void (*)(const char* format, va_list arguments);

void call(FORMATTER formatter, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    formatter(format, arguments);
    va_end(arguments);
}

auto formatting_with(FORMATTER formatter, const char* format) {
    return [=](benchmark::State& state) {
        formatted.clear();
        for (auto _ : state) {
            call(formatter, format, "rtl/top.v", 1234, 17, "clock_enable");
        }
        brenvox_testing::benchmark_check(
            state, formatted == "File rtl/top.v line 1234 has 17 drivers for the net clock_enable", "the text");
    };
}

const RATIO_CASE format_message("format a message of four arguments", 3.0,
                                formatting_with(with_formatmessage,
                                                "File %1!s! line %2!d! has %3!d! drivers for the net %4!s!"),
                                formatting_with(with_snprintf, "File %s line %d has %d drivers for the net %s"));

}  // namespace
