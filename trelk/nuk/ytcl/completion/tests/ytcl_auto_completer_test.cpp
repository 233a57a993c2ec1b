#include "trelk/nuk/ytcl/completion/ytcl_auto_completer.h"

#include <gmock/gmock.h>
#include <tcl.h>

#include <algorithm>
#include <random>

#include "testing/files.h"

namespace {

using testing::ElementsAre;
using WORDS = std::vector<std::string>;

WORDS listed(const YTCL_AUTO_COMPLETER& store, const std::string& prefix, size_t count = 1000) {
    WORDS words;
    store.list_completions(prefix, &words, count);
    return words;
}

WORDS matched(const YTCL_AUTO_COMPLETER& store, const std::string& pattern) {
    WORDS words;
    store.match_pattern(pattern, &words);
    return words;
}

TEST(Completion, CompletesAsFarAsTheWordsAgree) {
    YTCL_AUTO_COMPLETER store("");
    store.add_words({"get_names", "get_nodes", "abc", "abcdef"});
    EXPECT_EQ(store.complete("g"), "get_n");
    EXPECT_EQ(store.complete("get_na"), "get_names");
    EXPECT_EQ(store.complete("ab"), "abc");
    EXPECT_EQ(store.complete("abcd"), "abcdef");
    EXPECT_EQ(store.complete("abcx"), "");
    EXPECT_THAT(listed(store, "ab"), ElementsAre("abcdef", "abc"));
}

TEST(Completion, ALongListingIsCut) {
    YTCL_AUTO_COMPLETER store("");
    store.add_words({"a1", "a2", "a3"});
    EXPECT_THAT(listed(store, "a", 2), ElementsAre("a1", "a2", "..."));
    EXPECT_THAT(listed(store, "a", 3), ElementsAre("a1", "a2", "a3"));
}

TEST(Completion, OnlyTheStarIsAWildcardAndItPassesOverOptions) {
    YTCL_AUTO_COMPLETER store("");
    store.add_words({"set_name", "get_name", "-name", "a?[b]"});
    EXPECT_THAT(matched(store, "*name*"), ElementsAre("get_name", "set_name"));
    EXPECT_THAT(matched(store, "-*"), ElementsAre("-name"));
    EXPECT_THAT(matched(store, "*?[b]"), ElementsAre("a?[b]"));
    EXPECT_THAT(matched(store, "*?et*"), ElementsAre());
}

TEST(Completion, AgreesWithTclOnRandomWords) {
    std::mt19937 random(1);
    const auto random_text = [&random](std::string_view letters) {
        std::string text(1 + random() % 8, ' ');
        std::ranges::generate(text, [&] { return letters[random() % letters.size()]; });
        return text;
    };
    YTCL_AUTO_COMPLETER store("");
    std::set<std::string> words;
    const auto words_like = [&words](const std::string& pattern) {
        WORDS found(words.begin(), words.end());
        std::erase_if(found, [&](const std::string& word) { return !Tcl_StringMatch(word.c_str(), pattern.c_str()); });
        return found;
    };
    for (int round = 0; round < 500; ++round) {
        store.add_word(*words.insert(random_text("abc")).first);
        const std::string pattern = random_text("ab*");
        const std::string prefix = random_text("abc");
        ASSERT_EQ(matched(store, pattern), words_like(pattern)) << pattern;
        ASSERT_THAT(listed(store, prefix), testing::UnorderedElementsAreArray(words_like(prefix + '*'))) << prefix;
    }
}

TEST(Completion, ReadsAPackagesFilesOnce) {
    brenvox_testing::write_file("data/demo.cmds", "c\r\n\nlast");
    brenvox_testing::write_file("data/demo.options", "o\n");
    brenvox_testing::write_file("data/demo.enums", "e\r\nen\n");
    brenvox_testing::write_file("outside.cmds", "stray\n");
    YTCL_AUTO_COMPLETER store("data/");
    store.load_package("Demo");
    brenvox_testing::write_file("data/demo.cmds", "late\n");
    store.load_package("::brenvox::demo");
    store.load_package("../outside");
    EXPECT_THAT(listed(store, ""), ElementsAre("-o", "c", "en", "last"));
}

}  // namespace
