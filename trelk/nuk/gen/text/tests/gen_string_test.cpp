#include "trelk/nuk/gen/text/gen_string.h"

#include <gtest/gtest.h>
#include <cctype>
#include <climits>
#include <sstream>

#include "testing/internal_error.h"

namespace {

using std::string;

TEST(Ascii, AgreesWithTheCLibraryInTheCLocale) {
    const std::pair<bool (*)(int), int (*)(int)> classes[] = {
        {gen_ascii_isalnum, isalnum}, {gen_ascii_isalpha, isalpha},   {gen_ascii_isascii, isascii},
        {gen_ascii_isdigit, isdigit}, {gen_ascii_isgraph, isgraph},   {gen_ascii_islower, islower},
        {gen_ascii_isprint, isprint}, {gen_ascii_ispunct, ispunct},   {gen_ascii_isspace, isspace},
        {gen_ascii_isupper, isupper}, {gen_ascii_isxdigit, isxdigit},
    };
    for (int c = -1; c <= UCHAR_MAX; ++c) {
        for (const auto& [ours, theirs] : classes) {
            EXPECT_EQ(ours(c), theirs(c) != 0) << c;
        }
        EXPECT_EQ(gen_ascii_iscntrl(c), iscntrl(c) != 0 && c != 127) << c;
        EXPECT_EQ(gen_ascii_tolower(c), static_cast<char>(tolower(c)));
        EXPECT_EQ(gen_ascii_toupper(c), static_cast<char>(toupper(c)));
    }
    char text[] = "aZ\xC4@";
    EXPECT_STREQ(gen_strupr(text), "AZ\xC4@");
    EXPECT_STREQ(gen_strlwr(text), "az\xC4@");
    EXPECT_EQ(gen_strlwr(nullptr), nullptr);
}

TEST(CString, ComparisonsOrderNullFirstAndDifferInSignedness) {
    for (const auto compare : {gen_strcmp, gen_stricmp, gen_stricmp_mt, gen_ascii_stricmp}) {
        EXPECT_EQ(compare(nullptr, nullptr), 0);
        EXPECT_EQ(compare(nullptr, ""), -1);
        EXPECT_EQ(compare("", nullptr), 1);
        EXPECT_LT(compare("ab", "abc"), 0);
    }
    EXPECT_GT(gen_strcmp("\xE9", "a"), 0);
    EXPECT_LT(gen_stricmp("\xE9", "a"), 0);
    EXPECT_EQ(gen_stricmp("Hello", "HELLO"), 0);
    EXPECT_LT(gen_stricmp("_", "A"), 0);
    EXPECT_EQ(gen_strnicmp("abcX", "ABCy", 3), 0);
    EXPECT_LT(gen_strnicmp("abcX", "ABCy", 4), 0);
}

TEST(CString, CopiesStayInsideTheirBuffer) {
    char buffer[8] = "keep";
    EXPECT_EQ(gen_strlcpy(buffer, "abcdef", 0), 6u);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(gen_strlcpy(buffer, "abcdef", 4), 6u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(gen_strlcat(buffer, "xyz", 2), 6u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(gen_strlcat(buffer, "uvwxyz", sizeof buffer), 9u);
    EXPECT_STREQ(gen_strrev(buffer), "xwvucba");
    EXPECT_STREQ(gen_strcat(buffer, nullptr), "xwvucba");
    EXPECT_STREQ(gen_strcpy(buffer, nullptr), "");
    EXPECT_EQ(gen_strcpy(nullptr, "a"), nullptr);
}

TEST(Conversion, WritesIntegersInAnyRadix) {
    EXPECT_EQ(gen_itoa(0, 10), "0");
    EXPECT_EQ(gen_itoa(INT_MIN, 10), "-2147483648");
    EXPECT_EQ(gen_itoa(-1, 16), "ffffffff");
    EXPECT_EQ(gen_itoa(-1, 2), string(32, '1'));
    EXPECT_EQ(gen_itoa(35, 36), "z");
    EXPECT_EQ(gen_itoa(35, 0), "");
    char buffer[66];
    EXPECT_STREQ(gen_ltoa(-255, buffer, 16), "-ff");
    EXPECT_EQ(gen_ltoa(LLONG_MIN, buffer, 2), "-1" + string(63, '0'));
    EXPECT_EQ(gen_ultoa(ULLONG_MAX, buffer, 2), string(64, '1'));
}

TEST(Conversion, ReadsDecimalsLenientlyOrStrictly) {
    const string text = " \t\n-42abc";
    auto position = text.begin();
    EXPECT_EQ(gen_atoi(text, &position), -42);
    EXPECT_EQ(*position, 'a');
    EXPECT_EQ(gen_atoi("+7"), 7);
    EXPECT_EQ(gen_atoi("\r5"), 0);
    EXPECT_EQ(gen_atoi("4294967301"), 5);
    EXPECT_EQ(gen_atotime_t("20000000000"), 20000000000);

    bool ok = false;
    EXPECT_EQ(gen_atoui_s(" 4294967295", &ok), UINT_MAX);
    EXPECT_TRUE(ok);
    for (const char* bad : {"123 ", "-0", "4294967296", "", "1,000"}) {
        ok = true;
        EXPECT_EQ(gen_atoui_s(bad, &ok), 0u) << bad;
        EXPECT_FALSE(ok) << bad;
    }
    EXPECT_TRUE(gen_is_digits(""));
    EXPECT_FALSE(gen_is_digits("12a"));
}

TEST(Transform, TrimsAndRepeats) {
    EXPECT_EQ(gen_remove_leading_and_trailing_spaces("  \ta b  "), "\ta b");
    EXPECT_EQ(gen_remove_leading_and_trailing_spaces("   "), "");
    string text = "\r\n a b\t";
    gen_remove_leading_and_trailing_white_spaces(text, &text);
    EXPECT_EQ(text, "a b");
    EXPECT_EQ(gen_repeat_str("ab", 3), "ababab");
}

TEST(Transform, ResolvesEscapesOutsideQuotesOnly) {
    const std::pair<string, string> cases[] = {{R"(a\tb\n\r\q\\)", "a\tb\n\rq\\"},
                                               {R"("a\tb"\t)", "\"a\\tb\"\t"},
                                               {R"(\"\t)", "\"\t"},
                                               {R"("\"\t)", "\"\\\"\t"},
                                               {"end\\", "end"}};
    for (auto [text, expected] : cases) {
        string buffer = text;
        gen_process_escaped_quotes(text);
        gen_process_escaped_quotes(buffer.data());
        EXPECT_EQ(text, expected);
        EXPECT_EQ(buffer.c_str(), expected);
    }
}

TEST(Transform, GetlineTellsTheStateBeforeTheRead) {
    std::istringstream stream("a;b;");
    std::vector<string> lines;
    for (string line; gen_getline(&stream, &line, ';');) {
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<string>{"a", "b", ""}));
}

TEST(Transform, TranslatesWildcards) {
    string pattern = R"(*.C?(1)[|\]+$)";
    gen_wildcard_to_reg_expr(&pattern, true);
    EXPECT_EQ(pattern, R"(^.*\.[cC].\(1\)\[\|\\\]+$$)");
}

TEST(Transform, PicksTableSizesAndFoldsNames) {
    EXPECT_EQ(gen_hash_next_size(0), 13u);
    EXPECT_EQ(gen_hash_next_size(13), 13u);
    EXPECT_EQ(gen_hash_next_size(14), 31u);
    EXPECT_EQ(gen_hash_next_size(65522), 131071u);
    EXPECT_EQ(gen_hash_next_size(4294967291), 4294967291u);
    EXPECT_EQ(gen_crc_string_to_dword(string("abc").data()), 0x2F8DB6B8u);
    EXPECT_EQ(gen_crc_string_to_dword(string("a b ").data()), 0x25095E3Fu);
    EXPECT_EQ(gen_crc_string_to_dword(string("   ").data()), 0u);
    char name[] = R"(x[0]|y(1):'\/  )";
    gen_crc_string_to_dword(name);
    EXPECT_STREQ(name, "xO0NSyQ1PUTHI");
}

TEST(Transform, MisuseIsAnInternalError) {
    string text;
    EXPECT_INTERNAL_ERROR(gen_itoa(1, text, 1), "radix > 1");
    EXPECT_INTERNAL_ERROR(gen_repeat_str("a", -1), "num_reps >= 0");
    EXPECT_INTERNAL_ERROR(gen_wildcard_to_reg_expr(nullptr, false), "wildcard != 0");
    EXPECT_INTERNAL_ERROR(gen_hash_next_size(4294967292), "rval != 0");
}

}  // namespace
