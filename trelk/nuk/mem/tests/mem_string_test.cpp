#include "trelk/nuk/mem/mem_string.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <tuple>

namespace {

// These two are free of format checking, for formats that printf does not know.
std::string output(const char* format, ...) {
    std::string text = ">";
    va_list args;
    va_start(args, format);
    const int count = stl_output(&text, format, args);
    va_end(args);
    EXPECT_EQ(count, text.size() - 1) << format;
    return text.substr(1);
}

// The result of stl_output, with errno, and whether the text was left alone.
std::tuple<int, int, bool> refusal(const char* format, ...) {
    std::string text = "old";
    va_list args;
    va_start(args, format);
    errno = 0;
    const int count = stl_output(&text, format, args);
    const int error = errno;
    va_end(args);
    return {count, error, text == "old"};
}

std::string formatted(const char* format, ...) {
    std::string text = "old";
    va_list args;
    va_start(args, format);
    stl_vsprintf(&text, format, args);
    va_end(args);
    return text;
}

template <typename VALUE>
void expect_like_snprintf(const std::string& format, VALUE value) {
    char expected[128];
    std::snprintf(expected, sizeof expected, format.c_str(), value);
    EXPECT_EQ(output(format.c_str(), value), expected) << format << " of " << value;
}

TEST(MemString, SprintfTakesAnyLengthAndItsOwnTarget) {
    for (const std::size_t length : {0, 8190, 8191, 8192, 100000}) {
        std::string text(length, 'x');
        MEM_DETAIL::stl_raw_sprintf(&text, "%s%d", text.c_str(), 7);
        EXPECT_EQ(text, std::string(length, 'x') + '7');
    }
}

TEST(MemString, SprintfReadsI64OnlyInsideConversions) {
    EXPECT_EQ(formatted("I64 %%I64d %I64d %-5I64u|%*I64X", LLONG_MIN, 7ULL, 12, 0xABCDEF0123ULL),
              "I64 %I64d -9223372036854775808 7    |  ABCDEF0123");
}

TEST(MemString, FailedSprintfKeepsTheString) {
    EXPECT_EQ(formatted(nullptr), "old");
    EXPECT_EQ(formatted("%ls", L"\xD800"), "old");
}

TEST(MemString, OutputAgreesWithSnprintfOnIntegersAndStrings) {
    for (const std::string flags : {"%", "%-", "%+", "% ", "%0", "%#", "%#0", "%-0", "%+ 0"}) {
        for (const char* field : {"", "1", "9", ".0", ".5", "9.0", "9.3", "3.12"}) {
            for (const char* letter : {"d", "i", "u", "o", "x", "X"}) {
                for (const long long value : {0LL, 1LL, -1LL, 4711LL, 70000LL, LLONG_MIN}) {
                    expect_like_snprintf(flags + field + letter, static_cast<int>(value));
                    expect_like_snprintf(flags + field + 'h' + letter, static_cast<int>(value));
                    expect_like_snprintf(flags + field + "ll" + letter, value);
                }
            }
            if (flags.find('0') == std::string::npos) {
                expect_like_snprintf(flags + field + 's', "abcdef");
            }
        }
    }
}

// A text that would not fit an int is refused at once, as snprintf refuses it, before any of it is made.
TEST(MemString, OutputRefusesSizesBeyondAnInt) {
    const auto refused = std::tuple(-1, EOVERFLOW, true);
    EXPECT_EQ(refusal("%*d", INT_MIN, 1), refused);
    EXPECT_EQ(refusal("%2147483648d", 1), refused);
    EXPECT_EQ(refusal("%.2147483648d", 1), refused);
    EXPECT_EQ(refusal("ab%.*d", INT_MAX - 2, 1), refused);
    EXPECT_EQ(refusal("a%2147483647s", "b"), refused);
    // Refused also where snprintf would make exactly INT_MAX bytes, which no count can tell from a refusal here.
    EXPECT_EQ(refusal("%.2147483647d", 1), refused);
    for (const char* format : {"%2147483648d", "%.2147483648d"}) {
        EXPECT_LT(std::snprintf(nullptr, 0, format, 1), 0) << format;
    }
    EXPECT_EQ(refusal("%*d|%.*d", -3, 1, 2, 2), std::tuple(6, 0, false));
}

TEST(MemString, OutputDiffersFromPrintfWhereMessageTextsRelyOnIt) {
    EXPECT_EQ(output("%lu %ld %I64d", 0x1FFFFFFFFUL, -1, 1LL << 40), "4294967295 -1 1099511627776");
    EXPECT_EQ(output("%zu %a %I32d %y %5.3.2f 100%%%B"), "zu a I32d y .2f 100%");
    EXPECT_EQ(output("%p %#p", 0x12ABCDEF01ULL, 1ULL), "00000012ABCDEF01 0X0000000000000001");
    EXPECT_EQ(output("%05s|%s|%.2s|%*d|%.*d", "ab", nullptr, nullptr, -3, 1, -1, 0), "000ab|(null)|(n|1  |0");
    EXPECT_EQ(output("%f %e %g", 2.5, 2.5, 2.5), "2.500000 2.500000 2.500000");
    EXPECT_EQ(output("%.2f %.0f %.0g %08.1f %+.1f", 0.05, 12.4, 3.0, -1.5, 1.0), "0.05 12. 3.0 -00001.5 +1.0");
    EXPECT_EQ(output("%.9999f", -1e308).size(), 511);
}

TEST(MemString, OutputWritesWideAndCountedText) {
    EXPECT_EQ(output("%4S|%.1ls|%C|%hS|%5lc|%ls", L"ä€", L"😀x", L'é', "n", 0xD800, L"a\xD800z"), "  ä€|😀|é|n||a");
    const MEM_COUNTED_STRING narrow{2, 3, "abc"};
    const MEM_COUNTED_STRING wide{2 * sizeof(wchar_t), 0, L"xyz"};
    int count = 0;
    EXPECT_EQ(output("%Z %wZ%n %Z", &narrow, &wide, &count, nullptr), "ab xy (null)");
    EXPECT_EQ(count, 5);
}

TEST(MemString, OutputLeavesTheArgumentsAfterTheLastOneUsed) {
    const auto in_two_calls = [](int unused, ...) {
        std::string text;
        va_list args;
        va_start(args, unused);
        stl_output(&text, "%d %.1f ", args);
        stl_output(&text, "%s %.1f", args);
        va_end(args);
        return text;
    };
    EXPECT_EQ(in_two_calls(0, 1, 2.0, "three", 4.0), "1 2.0 three 4.0");
}

TEST(MemString, CaseChangesTouchAsciiLettersOnly) {
    std::string text = "\xC4@AZ[`az{";
    EXPECT_EQ(stl_tolower(text), "\xC4@az[`az{");
    EXPECT_EQ(stl_toupper(text), "\xC4@AZ[`AZ{");
}

TEST(MemString, JsonQuotingKeepsOneLineAndReplacesBrokenUtf8) {
    EXPECT_EQ(stl_json_quoted("a\"\\\n\t\xC3 \xC3\xA4"), "\"a\\\"\\\\\\n\\t\xEF\xBF\xBD \xC3\xA4\"");
    EXPECT_EQ(stl_json_quoted(""), "\"\"");
}

}  // namespace
