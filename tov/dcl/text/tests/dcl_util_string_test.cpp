#include "tov/dcl/text/dcl_util_string.h"

#include <gmock/gmock.h>
#include <tcl.h>

#include <random>

#include "testing/internal_error.h"
#include "tov/dcl/text/dcl_string_match.h"

namespace {

using TEXTS = std::vector<std::string>;

TEXTS split(const char* text, uint64_t max_splits = 0, bool skip_empty = false) {
    TEXTS parts{"stale"};
    dcl_split_handling_escaped_separator(text, ',', max_splits, skip_empty, parts);
    return parts;
}

TEXTS split_at(const char* separator, const char* text) {
    TEXTS parts;
    dcl_split_handling_escaped_separator_str(text, separator, false, parts);
    return parts;
}

TEST(StringMatch, AgreesWithTcl) {
    std::mt19937 random(1);
    const auto random_text = [&](std::string_view alphabet) {
        std::string text(random() % 7, ' ');
        std::ranges::generate(text, [&] { return alphabet[random() % alphabet.size()]; });
        return text;
    };
    Tcl_FindExecutable(nullptr);
    int matches = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::string text = random_text("aaAb*\\");
        std::string pattern = random_text("aAb**?\\");
        pattern.erase(pattern.find_last_not_of('\\') + 1);
        const bool ignore_case = i % 2;
        const bool expected = Tcl_StringCaseMatch(text.c_str(), pattern.c_str(), ignore_case);
        ASSERT_EQ(dcl_string_match(text, pattern, ignore_case, false), expected) << text << " against " << pattern;
        matches += expected;
    }
    EXPECT_GT(matches, 5000);
}

TEST(StringMatch, TakesATrailingBackslashForTheEnd) {
    EXPECT_TRUE(dcl_string_match("ab", "ab\\", false, false));
    EXPECT_FALSE(dcl_string_match("abc", "ab\\", false, false));
    EXPECT_TRUE(dcl_string_match("abab", "*b\\", false, false));
}

TEST(StringMatch, ComparesPlainTexts) {
    EXPECT_FALSE(dcl_string_match("abc", "a*", true, true));
    EXPECT_FALSE(dcl_string_match("a*", "A*", false, true));
    EXPECT_TRUE(dcl_string_match("a*", "A*", true, true));
    EXPECT_FALSE(dcl_string_match("\xE4", "\xC4", true, true));
    EXPECT_TRUE(dcl_fast_equal(false, {"a", "Bc"}, {"A", "bC"}));
    EXPECT_FALSE(dcl_fast_equal(true, {"a", "Bc"}, {"a", "bc"}));
    EXPECT_FALSE(dcl_fast_equal(false, {"a"}, {"a", "b"}));
}

TEST(StringMatch, ClassifiesPatterns) {
    EXPECT_TRUE(dcl_has_wildcards("\\*") && dcl_has_wildcards("a?"));
    EXPECT_FALSE(dcl_has_wildcards("abc") || dcl_has_wildcards(""));
    EXPECT_TRUE(dcl_pattern_is_old_entity_style("lib:ent") && dcl_pattern_is_old_entity_style("a:b\\c"));
    EXPECT_FALSE(dcl_pattern_is_old_entity_style("a\\:b") || dcl_pattern_is_old_entity_style("abc"));
}

TEST(Split, HonoursEscapesLimitsAndEmptyParts) {
    EXPECT_EQ(split("a,b,,c"), (TEXTS{"a", "b", "", "c"}));
    EXPECT_EQ(split(R"(a\,b,c\d)"), (TEXTS{"a,b", R"(c\d)"}));
    EXPECT_EQ(split(R"(x\,a\\,b)"), (TEXTS{R"(x,a\\)", "b"}));
    EXPECT_EQ(split(R"(a\\\,b)"), TEXTS{R"(a\\,b)"});
    EXPECT_EQ(split(R"(a,b,c\,d,e)", 2), (TEXTS{"a", "b", R"(c\,d,e)"}));
    EXPECT_EQ(split(",a,b,c", 2, true), (TEXTS{"a", "b,c"}));
    EXPECT_EQ(split(""), TEXTS{""});
    EXPECT_EQ(split("", 0, true), TEXTS{});
    EXPECT_EQ(split(nullptr), TEXTS{});
    EXPECT_EQ(split_at("::", R"(x\::y::z\:w:::)"), (TEXTS{"x::y", R"(z\:w)", ":"}));
}

// A backslash is dropped only where the separator follows it inside the part: in 'aa\:::' the escaped "::" is the
// one that starts at the backslash's colon, but the part ends after that colon.
TEST(Split, UnescapesEachPartOnItsOwn) {
    const std::vector<std::pair<const char*, TEXTS>> cases{
        {R"(aa\:::)", {R"(aa\:)", ""}},      {R"(a\:::b)", {R"(a\:)", "b"}}, {R"(a\::::b)", {R"(a\:)", ":b"}},
        {R"(a\::\:::b)", {R"(a::\:)", "b"}}, {R"(x\::y)", {"x::y"}},         {R"(\::)", {"::"}},
        {R"(\::::)", {R"(\:)", ":"}},
    };
    for (const auto& [text, parts] : cases) {
        EXPECT_EQ(split_at("::", text), parts) << text;
    }
    const TEXTS names{R"(a\:)", "b"};
    EXPECT_EQ(split_at("::", dcl_join_escaping_separator_str(names, "::").c_str()), names);
}

TEST(Join, EscapesSeparators) {
    const TEXTS parts{"a,b", "x::::y,z"};
    EXPECT_EQ(dcl_join_escaping_separator(parts, ',', true), R"(a\,b,x::::y\,z)");
    EXPECT_EQ(dcl_join_escaping_separator(parts, ',', false), R"(a\,b,x::::y,z)");
    EXPECT_EQ(dcl_join_escaping_separator_str(parts, "::"), R"(a,b::x\::\::y,z)");
    EXPECT_EQ(dcl_join_escaping_separator_str({parts.end(), parts.end()}, "::"), "");
    EXPECT_EQ(dcl_convert_special_character(R"(a|b\|c.d\)", '|', '.'), R"(a.b|c\.d)");
    EXPECT_EQ(dcl_convert_special_character(R"(a\|b)", '|', '|'), R"(a\|b)");
}

TEST(Join, RefusesBadSeparators) {
    const TEXTS parts;
    EXPECT_INTERNAL_ERROR(split_at(nullptr, "a"), "separator");
    EXPECT_INTERNAL_ERROR(split_at("", "a"), "sep_len > 0");
    EXPECT_INTERNAL_ERROR(dcl_join_escaping_separator_str(parts, "123456789"), "exceed max limit of 8 characters");
    EXPECT_EQ(split_at("12345678", "a12345678b"), (TEXTS{"a", "b"}));
}

TEST(PrefixSuffix, NeedsAPrefixAndANumberThatFits) {
    EXPECT_THAT(dcl_parse_prefix_suffix("a_b_03"), testing::Pair("a_b", 3));
    EXPECT_THAT(dcl_parse_prefix_suffix("s_2147483647"), testing::Pair("s", 2147483647));
    for (const char* text : {"", "_12", "123", "abc", "abc_", "ab1", "a_-1", "s_2147483648"}) {
        EXPECT_THAT(dcl_parse_prefix_suffix(text), testing::Pair("", 0)) << text;
    }
}

}  // namespace
