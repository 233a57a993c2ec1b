#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>

#include "testing/child_process.h"
#include "testing/fresh_process.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/ktl/ktl_regexp.h"
#include "trelk/nuk/ktl/ktl_string_chunk.h"
#include "trelk/nuk/ktl/ktl_tokenizer.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using RANGE = KTL_REGEXP::RANGE;

constexpr size_t ALL = std::string::npos;
constexpr RANGE NONE = KTL_REGEXP::not_found();

TEST(KtlRegexp, SearchesWithinAWindow) {
    const struct {
        const char* pattern;
        std::string text;
        size_t start, length;
        RANGE expected;
    } cases[] = {
        {"b", "abcabc", 3, 3, {4, 5}}, {"b", "abcabc", 0, 1, NONE},         {"b", "abcabc", 2, ALL, {4, 5}},
        {"^b$", "abc", 1, 1, {1, 2}},  {"b", "a\0b"s, 0, ALL, NONE},        {"x*", "abc", 3, ALL, {3, 3}},
        {"x*", "abc", 4, ALL, NONE},   {"a.b$", "a\nb\nc", 0, ALL, {0, 3}}, {"AB", "xaby", 0, ALL, NONE},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(KTL_REGEXP(row.pattern, true).search(row.text, row.start, row.length), row.expected) << row.pattern;
    }
    EXPECT_EQ(KTL_REGEXP("AB", false).search("xaby"), (RANGE{1, 3}));
}

TEST(KtlRegexp, GroupsDescribeTheLastMatchOfEachCopy) {
    KTL_REGEXP expression("(x*)a(b)?c", true);
    EXPECT_EQ(expression.search("--xac--", 1, 5), (RANGE{2, 5}));
    EXPECT_EQ(expression.groups(), 2U);
    EXPECT_EQ(expression.group(2), (RANGE{6, 6}));
    EXPECT_EQ(expression.group(3), NONE);

    KTL_REGEXP copy = expression;
    EXPECT_EQ(copy.match("abc"), 3);
    EXPECT_EQ(copy.group(1), NONE);
    EXPECT_EQ(copy.group(2), (RANGE{1, 2}));

    EXPECT_EQ(expression.match("abcd"), -1);
    EXPECT_TRUE(expression.match_exists("abcd"));
    EXPECT_FALSE(expression.exact_match_exists("abcd"));
    EXPECT_EQ(expression.group(0), NONE);
    EXPECT_EQ(expression.group(1), (RANGE{2, 3}));
}

TEST(KtlRegexp, Replaces) {
    const struct {
        const char* pattern;
        std::string text, replacement;
        bool all;
        size_t start, length;
        std::string expected;
        size_t count;
    } cases[] = {
        {"\\.", "a.b.c", "-", true, 0, ALL, "a-b-c", 2}, {"\\.", "a.b.c", "-", false, 0, ALL, "a-b.c", 1},
        {"a", "aaaa", "aa", true, 1, 2, "aaaaaa", 2},    {"(a)", "a", "$1\\1", true, 0, ALL, "$1\\1", 1},
        {"^a", "aab", "", true, 0, ALL, "b", 2},         {"a*", "aba", "-", true, 0, ALL, "-ba", 1},
        {"a", "aa", "-", true, 3, ALL, "aa", 0},         {"a", "a\0a"s, "-", true, 0, ALL, "-\0a"s, 1},
    };
    for (auto row : cases) {
        KTL_REGEXP expression(row.pattern, true);
        EXPECT_EQ(expression.replace(row.text, row.replacement, row.all, row.start, row.length), row.count);
        EXPECT_EQ(row.text, row.expected) << row.pattern;
    }
}

TEST(KtlRegexp, ABadPatternOrAHopelessMatchIsNoMatch) {
    EXPECT_EQ(KTL_REGEXP().search("a"), NONE);
    KTL_REGEXP expression("(a*)*b", true);
    const std::string run(5000, 'a');
    EXPECT_EQ(expression.search(run), NONE);
    EXPECT_NE(expression.get_last_error(), "");
    EXPECT_EQ(expression.match(run), -1);
    EXPECT_FALSE(expression.match_exists(run) || expression.exact_match_exists(run));

    EXPECT_FALSE(expression.pattern("(", true));
    EXPECT_EQ(expression.get_pattern(), "(a*)*b");
    EXPECT_EQ(expression.groups(), 0U);
    EXPECT_FALSE(expression.match_exists("b"));
}

TEST(KtlRegexp, TheFirstPatternFixesTheSyntax) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    setenv("KTL_REGEXP_POSIX", "", 1);
    EXPECT_FALSE(KTL_REGEXP("(?:a)", true).is_pattern_valid());
    unsetenv("KTL_REGEXP_POSIX");
    EXPECT_EQ(KTL_REGEXP("a|ab", true).search("ab"), (RANGE{0, 2}));
}

TEST(KtlRegexp, DescribesItsWorkOnRequest) {
    const auto result = brenvox_testing::run_forked([] {
        cfg_set_on("debug_msg");
        KTL_REGEXP::enable_debug_msgs(true);
        KTL_REGEXP expression("a(b)", true);
        expression.search("--ab-", 1);
        expression.search("%s");
        expression.match("ab");
    });
    EXPECT_EQ(result.out,
              "Debug: KTL: pattern:'a(b)' str:'-ab-' matched:'ab'\n"
              "Debug: KTL: \tgroup(1):'b'\n"
              "Debug: KTL: pattern:'a(b)' str:'%s' failed\n"
              "match:'a(b)' str:'ab' = 2\n");
}

TEST(KtlTokenizer, AppliesItsSetsInOrder) {
    EXPECT_THAT(KTL_TOKENIZER(" ").tokenize("a  b \0c"s), ElementsAre("a", "b"));
    EXPECT_THAT(KTL_TOKENIZER(" ", true).tokenize("a  b "), ElementsAre("a", "", "b"));
    EXPECT_THAT(KTL_TOKENIZER(",", false, "", "", "", true).tokenize("x,y"), ElementsAre("x,", "y"));
    EXPECT_THAT(KTL_TOKENIZER("", true, "", "", "()").tokenize("f()"), ElementsAre("f", "(", "", ")"));
    EXPECT_THAT(KTL_TOKENIZER(" _#", false, "_#", "#", " ").tokenize("a_a b#c d"), ElementsAre("aa", "b"));
}

TEST(KtlStringChunk, OlderChunksAreFilledBeforeNewOnesAreMade) {
    constexpr size_t FIRST_LENGTH = KTL_STRING_CHUNK_MGR::STANDARD_CHUNK_SIZE - 6;
    KTL_STRING_CHUNK_MGR arena;
    const char* first = arena.write(std::string(FIRST_LENGTH, 'a').c_str());
    const std::string huge(40'000, 'b');
    const char* second = arena.write(huge.c_str());
    EXPECT_EQ(arena.write("xy"), first + FIRST_LENGTH + 1);
    EXPECT_EQ(arena.write("z"), first + FIRST_LENGTH + 4);
    EXPECT_STREQ(arena.write(""), "");

    auto copy = std::make_unique<KTL_STRING_CHUNK_MGR>(arena);
    EXPECT_NE(copy->write("same"), arena.write("same"));
    copy.reset();
    EXPECT_EQ(second, huge);
}

TEST(KtlStringChunk, RefusesWhatDoesNotFit) {
    KTL_STRING_CHUNK chunk(4);
    EXPECT_FALSE(chunk.can_fit("four"));
    EXPECT_EQ(chunk.write("four", 5), nullptr);
    EXPECT_STREQ(chunk.write("abc", 4), "abc");
    EXPECT_EQ(chunk.room(), 0U);
}

}  // namespace
