#include "trelk/nuk/gen/obfuscation/gen_obfuscator.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <iostream>
#include <set>

#include "testing/child_process.h"
#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "testing/saved_environment.h"

namespace {

using namespace GEN::OBFUSCATOR;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

// Another process leaves this one's cache empty. It starts from this one's key, which is read at its first use.
std::string obfuscate_elsewhere(const std::string& text, const std::string& key = "") {
    const auto print = [&] {
        set_obfuscation("tests", true);
        std::cout << obfuscate("tests", text) << std::flush;
    };
    return brenvox_testing::run_forked(print, {.environment = {{"gen_obfuscator_key", key}}}).out;
}

TEST(Obfuscator, SwitchIsReadOnceUnlessReread) {
    const brenvox_testing::SAVED_ENVIRONMENT environment;
    EXPECT_EQ(obfuscate("unknown", "text"), "text");
    EXPECT_EQ(clarify("unknown", "~~x~~"), "~~x~~");
    EXPECT_EQ(empty_if_obfuscated("tests", "text"), "text");

    setenv("gen_obfuscator_is_enabled_tests", "on", 1);
    EXPECT_FALSE(is_obfuscation_on("tests"));
    EXPECT_TRUE(is_obfuscation_on("tests", true));
    EXPECT_EQ(empty_if_obfuscated("tests", "text"), "");
    set_obfuscation("tests", false);
    EXPECT_FALSE(is_obfuscation_on("tests"));
}

TEST(Obfuscator, AnotherProcessClarifiesEveryKindOfWord) {
    const std::vector<std::string> words = {"alpha", "walnut", "x", "~~a,b~~", "gr\xc3\xbcn", std::string(600, 'z')};
    std::vector<std::string> disguised;
    for (const std::string& word : words) {
        disguised.push_back(obfuscate_elsewhere(word));
        EXPECT_NE(disguised.back(), word);
    }
    EXPECT_EQ(disguised[0], "walnut");
    EXPECT_THAT(disguised.back(), MatchesRegex("~~([A-Z][a-z]+){5}~~[0-9a-f]{1200}~~"));

    set_obfuscation("tests", true);
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(clarify("tests", disguised[i]), words[i]);
    }
    EXPECT_EQ(obfuscate("tests", ""), "");
    set_obfuscation("tests", false);
}

TEST(Obfuscator, KeySettingMasksOnlyTheUnmappedForm) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    // 'a' ^ 0 ^ 'A', 'b' ^ 1 ^ 'B', 'c' ^ 2 ^ 'A'
    EXPECT_THAT(obfuscate_elsewhere("abc", "AB"), MatchesRegex("~~([A-Z][a-z]+){3}~~202120~~"));
    EXPECT_THAT(obfuscate_elsewhere("abc"), Not(HasSubstr("202120")));
    EXPECT_EQ(obfuscate_elsewhere("alpha", "AB"), "walnut");
}

TEST(Obfuscator, EveryByteHasItsOwnHarmlessCodeWord) {
    std::set<std::string> words;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string form = obfuscate_unmapped(std::string(1, static_cast<char>(byte)), 1);
        ASSERT_THAT(form, MatchesRegex("~~[A-Za-z]+~~..~~"));
        words.insert(form.substr(0, form.find("~~", 2)));
    }
    EXPECT_EQ(words.size(), 256u);
}

TEST(Obfuscator, ClarifyUnmappedReadsBetweenTheLastTwoSeparators) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    setenv("gen_obfuscator_key", "K", 1);
    const std::pair<std::string, std::string> cases[] = {
        {obfuscate_unmapped("word", -1), "word"},
        {obfuscate_unmapped("", 5), ""},
        {"~~any~~2A~~tail", "a"},
        {"x2a~~", "a"},
        {"", ""},
        {"plain", ""},
        {"~~", ""},
        {"~~2a~~~", ""},
    };
    for (const auto& [form, clear] : cases) {
        EXPECT_EQ(clarify_unmapped(form), clear) << form;
    }
}

TEST(Obfuscator, ClarifiedFormReplacesTheCachedOne) {
    set_obfuscation("tests", true);
    const std::string first = obfuscate("tests", "word");
    const std::string second = obfuscate_unmapped("word", 1);
    EXPECT_EQ(clarify("tests", second), "word");
    EXPECT_EQ(obfuscate("tests", "word"), second);
    EXPECT_EQ(clarify("tests", first), "word");
    EXPECT_EQ(obfuscate("tests", "word"), first);
    set_obfuscation("tests", false);
}

TEST(Obfuscator, DamagedInputAndUnknownMapsAreInternalErrors) {
    EXPECT_INTERNAL_ERROR(clarify_unmapped("~~a~~123~~"), "Invalid length for hex number, length must be even");
    EXPECT_INTERNAL_ERROR(clarify_unmapped("~~a~~1g~~"), "Not a hex digit");
    set_obfuscation("unknown", true);
    EXPECT_INTERNAL_ERROR(obfuscate("unknown", "x"), "Could no find obfuscation cache-map for \"unknown\"");
    set_obfuscation("unknown", false);
}

}  // namespace
