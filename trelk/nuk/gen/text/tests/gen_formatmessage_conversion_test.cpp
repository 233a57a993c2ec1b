// The common conversions of message texts are formatted without the general engine stl_output. These tests hold
// them to that engine byte for byte, and to the C library wherever its printf defines the same conversion.

#include <gtest/gtest.h>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/mem/mem_string.h"

namespace {

using std::string;

string through_message(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    string text;
    gen_formatmessage(text, format, arguments);
    va_end(arguments);
    return text;
}

string through_engine(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    string text;
    stl_output(&text, format, arguments);
    va_end(arguments);
    return text;
}

string through_c_library(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    char text[256];
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return length < 0 || length >= static_cast<int>(sizeof text) ? "(failed)" : string(text, length);
}

struct CONVERSION {
    string ours;       // without its '%'
    string c_library;  // the same conversion for printf, or empty where printf leaves it undefined or reads otherwise
};

// Every set of flags with every width and precision, for each size and type.
std::vector<CONVERSION> conversions(const std::vector<string>& sizes, std::string_view types) {
    constexpr std::string_view FLAGS = " #+-0";
    std::vector<CONVERSION> result;
    for (unsigned flag_set = 0; flag_set < 1U << FLAGS.size(); ++flag_set) {
        string flags;
        for (size_t i = 0; i < FLAGS.size(); ++i) {
            flags += (flag_set >> i & 1) != 0 ? string(1, FLAGS[i]) : "";
        }
        for (const char* width : {"", "1", "7", "12"}) {
            for (const char* precision : {"", ".", ".0", ".2", ".11"}) {
                for (const string& size : sizes) {
                    for (const char type : types) {
                        const string field = flags + width + precision;
                        const bool is_integer = type != 's' && type != 'c';
                        // "l" reads 32 bits here and "I64" is printf's "ll"; the other sizes of c and s mean nothing.
                        const string c_size = size == "I64" ? "ll" : size == "l" || !is_integer ? "" : size;
                        const bool defined =
                            is_integer ? flags.find('#') == string::npos || type == 'o' || type == 'x' || type == 'X'
                                       : flags.find_first_of("#0") == string::npos &&
                                             (type == 's' || *precision == '\0') && (size.empty() || size == "h");
                        result.push_back({field + size + type, defined ? field + c_size + type : ""});
                    }
                }
            }
        }
    }
    return result;
}

// Formats each value with each conversion, as a lone placeholder and as one reached past a later argument, which
// also shows that exactly one slot was taken.
template <class VALUE>
void expect_alike(const std::vector<CONVERSION>& cases, const std::vector<VALUE>& values) {
    int failures = 0;
    for (const CONVERSION& conversion : cases) {
        const string message = "%2!s!|%1!" + conversion.ours + "!|%2!s!";
        const string engine = "%" + conversion.ours;
        const string c_library = "%" + conversion.c_library;
        for (const VALUE value : values) {
            const string expected = through_engine(engine.c_str(), value);
            const string ours = through_message(message.c_str(), value, "next");
            const bool is_alike = ours == "next|" + expected + "|next";
            // A null string prints as "(null)" cut to the precision; printf prints nothing unless it fits.
            const bool printf_knows = !conversion.c_library.empty() && !std::is_same_v<VALUE, std::nullptr_t>;
            const bool is_like_printf = !printf_knows || expected == through_c_library(c_library.c_str(), value);
            if ((!is_alike || !is_like_printf) && ++failures <= 20) {
                ADD_FAILURE() << "%" << conversion.ours << " of " << testing::PrintToString(value) << ": ours '" << ours
                              << "', the engine's '" << expected << "'"
                              << (is_like_printf ? ""
                                                 : ", printf's '" + through_c_library(c_library.c_str(), value) + "'");
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(FormatMessageConversions, Format32BitIntegersAsTheEngineAndPrintfDo) {
    const std::vector<int> values = {0,     1,     -1,    7,      42,      -42,     255,       4096,
                                     65535, 65536, 32767, -32768, INT_MAX, INT_MIN, 123456789, -987654};
    expect_alike(conversions({"", "h", "l"}, "diuoxX"), values);
}

TEST(FormatMessageConversions, Format64BitIntegersAsTheEngineAndPrintfDo) {
    const std::vector<long long> values = {0,         1,          -1,         LLONG_MAX,        LLONG_MIN,
                                           1LL << 32, 0xFFFFFFFF, 4294967296, -1234567890123LL, 0x123456789ABCDEFLL};
    expect_alike(conversions({"ll", "I64"}, "diuoxX"), values);
}

TEST(FormatMessageConversions, FormatCharactersAndStringsAsTheEngineAndPrintfDo) {
    expect_alike(conversions({"", "h", "ll", "I64"}, "c"), std::vector<int>{'a', ' ', 0, 0x141, 255});
    const std::vector<CONVERSION> strings = conversions({"", "h", "ll", "I64"}, "s");
    expect_alike(strings, std::vector<const char*>{"", "a", "abcdef", "twelve bytes", "more than twelve bytes"});
    expect_alike(strings, std::vector<std::nullptr_t>{nullptr});
}

// Conversions beside the common ones, and ones that look alike, still go to the engine, whatever they take.
TEST(FormatMessageConversions, LeaveTheRestToTheEngine) {
    enum TAKES { NOTHING, AN_INTEGER, A_DOUBLE };
    const struct {
        const char* conversion;
        TAKES takes;
    } cases[] = {
        {"hhd", AN_INTEGER}, {"12345d", AN_INTEGER}, {".12345u", AN_INTEGER}, {"d%", AN_INTEGER},  {"lc", AN_INTEGER},
        {"C", AN_INTEGER},   {"p", AN_INTEGER},      {"#p", AN_INTEGER},      {"5-d", NOTHING},    {"I32d", NOTHING},
        {"I6d", NOTHING},    {"zu", NOTHING},        {"%d", NOTHING},         {"", NOTHING},       {"B", NOTHING},
        {"5.2f", A_DOUBLE},  {"-8.3e", A_DOUBLE},    {"g", A_DOUBLE},         {"08.1g", A_DOUBLE},
    };
    for (const auto& [conversion, takes] : cases) {
        const string message = "%1!" + string(conversion) + "!|%2!s!";
        const string engine = "%" + string(conversion) + "|%s";
        switch (takes) {
            case NOTHING:
                EXPECT_EQ(through_message(message.c_str(), "next"), through_engine(engine.c_str(), "next"))
                    << conversion;
                break;
            case AN_INTEGER:
                EXPECT_EQ(through_message(message.c_str(), 0x2A, "next"), through_engine(engine.c_str(), 0x2A, "next"))
                    << conversion;
                break;
            case A_DOUBLE:
                EXPECT_EQ(through_message(message.c_str(), -2.5, "next"), through_engine(engine.c_str(), -2.5, "next"))
                    << conversion;
                break;
        }
    }
}

}  // namespace
