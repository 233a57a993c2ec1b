#include <gtest/gtest.h>
#include <cstdlib>

#include "testing/internal_error.h"
#include "trelk/h/gen_format_guard.h"
#include "trelk/nuk/gen/text/gen_string.h"

namespace {

using std::string;

// Expands the one list twice, which must give the same text.
string expand(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    string first;
    string second = ">";
    gen_formatmessage(first, format, arguments);
    EXPECT_EQ(gen_formatmessage(second, format, arguments), first.size() + 1);
    va_end(arguments);
    EXPECT_EQ(second, '>' + first);
    return first;
}

uint32_t expand_into(void* buffer, uint32_t size, uint32_t flags, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const uint32_t result = gen_formatmessage(flags, format, 0, 0, static_cast<char*>(buffer), size, arguments);
    va_end(arguments);
    return result;
}

TEST(FormatMessage, FillsPlaceholdersInAnyOrder) {
    EXPECT_EQ(expand("Value %1!d! of %2", 7, "x"), "Value 7 of x");
    EXPECT_EQ(expand("%2 %1 %1!s!", "a", "b"), "b a a");
    EXPECT_EQ(expand("%1!d! %3!s!", 5, 0, "z"), "5 z");
    EXPECT_EQ(expand("%1!d!=%1!04X! %2!5.2f", 255, 2.5), "255=00FF  2.50");
    EXPECT_EQ(expand("%2|%1!*d!", 4, 7, "after"), "after|   7");
    EXPECT_EQ(expand("%123", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, "twelve"), "twelve3");
}

TEST(FormatMessage, ReachesMixedArgumentsBeyondTheRegisters) {
    string format;
    for (int number = 20; number >= 1; --number) {
        format += '%' + std::to_string(number) + (number % 2 == 1 ? "!.1f! " : number % 4 == 0 ? "!s! " : "!d! ");
    }
    EXPECT_EQ(expand(format.c_str(), 1.5, 2, 3.5, "d", 5.5, 6, 7.5, "h", 9.5, 10, 11.5, "l", 13.5, 14, 15.5, "p", 17.5,
                     18, 19.5, "t"),
              "t 19.5 18 17.5 p 15.5 14 13.5 l 11.5 10 9.5 h 7.5 6 5.5 d 3.5 2 1.5 ");
}

TEST(FormatMessage, TranslatesOnlyItsOwnEscapes) {
    EXPECT_EQ(expand("100%% a%nb%t%! %"), "100% a%nb%t%! %");
    EXPECT_EQ(expand("%%1abc%0def%1"), "%1abc");
    EXPECT_EQ(expand("a\n\rb\r\nc\nd\r\r\n\n"), "a\r\nb\r\nc\nd\r\r\n\n");
}

TEST(FormatMessage, DropsPlaceholdersThatNoLongerFit) {
    // 127 conversions of 32 bytes fit beside the first. The dropped ones must not hide the type of argument 1.
    const string format = "%2" + gen_repeat_str("%1!" + string(29, '-') + "d!", 200) + "%2.";
    EXPECT_EQ(expand(format.c_str(), 7, "x"), 'x' + string(127, '7') + '.');
}

TEST(FormatMessage, FillsOrAllocatesABuffer) {
    constexpr uint32_t PLAIN = FORMAT_MESSAGE_FROM_STRING;
    char buffer[16] = "old";
    EXPECT_EQ(expand_into(buffer, sizeof buffer, PLAIN, "%0"), 0u);
    EXPECT_STREQ(buffer, "old");
    EXPECT_EQ(expand_into(buffer, 3, PLAIN, "%1", "abcdef"), 2u);
    EXPECT_STREQ(buffer, "ab");
    expand_into(buffer, sizeof buffer, PLAIN | FORMAT_MESSAGE_IGNORE_INSERTS, "%1 and %%");
    EXPECT_STREQ(buffer, "%1 and %%");

    char* allocated = buffer;
    EXPECT_EQ(expand_into(&allocated, 10, PLAIN | FORMAT_MESSAGE_ALLOCATE_BUFFER, ""), 0u);
    EXPECT_EQ(allocated, nullptr);
    ASSERT_EQ(expand_into(&allocated, 10, PLAIN | FORMAT_MESSAGE_ALLOCATE_BUFFER, "abc"), 10u);
    EXPECT_EQ(string(allocated, 11), "abc" + string(8, '\0'));
    std::free(allocated);

    EXPECT_INTERNAL_ERROR(expand_into(buffer, 1, FORMAT_MESSAGE_FROM_SYSTEM, ""), "FROM_STRING flag must be used");
    EXPECT_INTERNAL_ERROR(expand_into(buffer, 1, PLAIN | FORMAT_MESSAGE_FROM_SYSTEM, ""), "HMODULE are not supported");
    EXPECT_INTERNAL_ERROR(expand_into(buffer, 1, PLAIN | 80, ""), "MAX_WIDTH_MASK is not supported");
}

TEST(FormatGuard, ReportsInsteadOfThrowing) {
    EXPECT_EQ(gen_format_guard("%s:%s:%llu", "x", string("y"), uint64_t{7}), "x:y:7");
    const char* nothing = nullptr;
    EXPECT_EQ(gen_format_guard("%d {}", "x", nothing),
              "ERROR: args not compatible with format string\nformat: %d {}\narg[0]: x\narg[1]: (unprintable)\n");
    EXPECT_EQ(gen_format_guard("%s"), "ERROR: args not compatible with format string\nformat: %s\n");
}

}  // namespace
