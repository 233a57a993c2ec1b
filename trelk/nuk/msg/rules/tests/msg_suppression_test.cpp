#include <gtest/gtest.h>

#include "testing/internal_error.h"
#include "trelk/nuk/msg/report/tests/sample_messages.h"
#include "trelk/nuk/msg/rules/msg_new_suppression.h"
#include "trelk/nuk/msg/rules/msg_suppressor.h"

namespace {

using namespace sample;

// The bits of a tree: S suppressed, H hidden, F flagged, "-" none; sub-messages in parentheses.
std::string marks(const MSG_POST& msg) {
    std::string text =
        std::string(msg.get_suppress(), 'S') + std::string(msg.get_hidden(), 'H') + std::string(msg.get_flag(), 'F');
    if (text.empty()) {
        text = "-";
    }
    for (const MSG_POST* sub_msg : msg.sub_messages()) {
        text += '(' + marks(*sub_msg) + ')';
    }
    return text;
}

std::string after(const MSG_SUPPRESS_RULE& rule, const MESSAGE& msg, bool hide = false) {
    const bool matched = rule.suppress_msg(msg.get(), hide);
    rule.flag_msg(msg.get());
    return (matched ? "yes " : "no ") + marks(*msg);
}

TEST(SuppressArg, ComparesArgumentsOrElseTheTextAndEveryLocation) {
    const MSG_SUPPRESS_ARG arg = MSG_SUPPRESS_ARG(at_line(at_line(warning(1, "x"), 1), 2).get());
    const MESSAGE reworded = at_line(at_line(warning(1, "x"), 1), 2);
    reworded->set_msg_text("other words");
    EXPECT_TRUE(arg.match_msg(reworded.get()));
    EXPECT_FALSE(arg.match_msg(at_line(at_line(warning(1, "X"), 1), 2).get()));
    EXPECT_FALSE(arg.match_msg(at_line(at_line(warning(1, "x"), 2), 1).get()));
    EXPECT_FALSE(arg.match_msg(at_line(warning(1, "x"), 1).get()));

    MSG_SUPPRESS_ARG by_text(arg);
    by_text.set_text("");
    EXPECT_TRUE(by_text.match_msg(at_line(at_line(warning(1, "x"), 1), 2).get()));
    EXPECT_FALSE(by_text.match_msg(reworded.get()));
}

TEST(SuppressRule, GrowsFromInstancesToEveryMessage) {
    MSG_SUPPRESS_RULE rule(suppressed(warning(1, "a")).get());
    EXPECT_FALSE(rule.add_rule(warning(1, "c").get()));
    EXPECT_TRUE(rule.add_rule(suppressed(warning(1, "b")).get()));
    EXPECT_EQ(after(rule, warning(1, "a")), "yes SF");
    EXPECT_EQ(after(rule, warning(1, "b"), true), "yes SHF");
    EXPECT_EQ(after(rule, suppressed(warning(1, "b")), true), "yes SF");
    EXPECT_EQ(after(rule, warning(1, "c")), "no -");

    EXPECT_TRUE(rule.add_rule(suppressed(warning(1, "any"), MSG_SUPPRESS_ALL).get()));
    EXPECT_TRUE(rule.add_rule(suppressed(warning(1, "c")).get()));
    EXPECT_EQ(after(rule, warning(1, "c")), "yes S");
    EXPECT_EQ(after(rule, suppressed(warning(1, "a")), true), "yes SH");
    EXPECT_INTERNAL_ERROR(rule.flag_msg(nullptr), "no msg parameter");
}

TEST(SuppressRule, ReachesSubMessagesByHelpIdAndCopiesDeeply) {
    auto original = std::make_unique<MSG_SUPPRESS_RULE>(tree(warning(1, "p"), suppressed(warning(2, "a"))).get());
    EXPECT_TRUE(original->add_rule(tree(warning(1, "p"), suppressed(warning(2, "b")),
                                        tree(warning(3, "mid"), suppressed(warning(4, "z"), MSG_SUPPRESS_ALL)))
                                       .get()));
    MSG_SUPPRESS_RULE rule(*original);
    original.reset();
    EXPECT_EQ(rule.get_sub_rule_list().size(), 2);
    EXPECT_EQ(after(rule, tree(warning(1, "q"), warning(2, "a"), warning(2, "b"), warning(2, "c"), warning(5, "a"),
                               tree(warning(3, "other"), warning(4, "y")))),
              "yes -(SF)(SF)(-)(-)(-(S))");
}

TEST(WildcardRule, MatchesWholeWordsOfTheTextAndTheWholePath) {
    const struct {
        const char *substring, *hierarchy, *text, *path;
        bool matches;
    } cases[] = {
        {"", "", "", "", true},
        {"net", "", "a net here", "top", true},
        {"net", "", "a subnet here", "", false},
        {"net", "", "net_1", "", false},
        {"net", "", "Net", "", false},
        {"*net*", "", "subnets", "", true},
        {"a*z", "", "a to\nz", "", true},
        {"(x[0]|{y})? ^$\\.", "", "q(x[0]|{y})? ^$\\.q", "", true},
        {"a.c", "", "abc", "", false},
        {"ab+c", "", "abbbc", "", true},
        {"+", "", "+", "", false},
        {"", "top|*", "", "top|u1", true},
        {"", "top|*", "", "desktop|u1", false},
        {"", "top", "", "top|u1", false},
        // A line feed in a path is one more character of it.
        {"", "top", "", "top\nother", false},
        {"", "top", "", "other\ntop", false},
        {"", "*|u1", "", "top\n|u1", true},
        {"", "a+", "", "aa\nb", false},
    };
    for (const auto& c : cases) {
        const MSG_NEW_SUPPRESSION_RULE rule(1, c.substring, c.hierarchy);
        EXPECT_EQ(rule.is_match(1, c.text, c.path), c.matches)
            << c.substring << c.hierarchy << " in " << c.text << c.path;
        EXPECT_FALSE(rule.is_match(2, c.text, c.path));
    }
}

TEST(WildcardRule, ACollectionTriesTheIdThenTheRulesForAnyId) {
    MSG_NEW_SUPPRESSION_RULE_COLLECTION rules;
    for (const auto& [id, word] : {std::pair{9999U, "any"}, {5U, "b"}, {5U, "a"}, {5U, "b"}, {6U, "c"}}) {
        rules.add_rule({id, word, ""});
    }
    EXPECT_EQ(rules.size(), 4);
    EXPECT_STREQ(rules.begin()->get_substring(), "a");
    EXPECT_TRUE(rules.is_match(5, "b", ""));
    EXPECT_FALSE(rules.is_match(5, "c", ""));
    EXPECT_TRUE(rules.is_match(5, "any", ""));
    EXPECT_TRUE(rules.is_match(9999, "any", ""));
    EXPECT_FALSE(rules.is_match_for_exact_id(5, "any", ""));
}

TEST(Suppressor, StopsAtAMarkedMessageAndSparesWhatIsNotSuppressible) {
    MSG_REPORT_FILE("all.srf").write_message(warning(9999, "").get());
    MSG_NEW_SUPPRESSION_RULE_COLLECTION rules;
    MSG_NEW_RULE_READER_FROM_SRF("missing.srf").get_rules(rules);
    MSG_NEW_RULE_READER_FROM_SRF("all.srf").get_rules(rules);

    const MESSAGE msg = tree(error(1, "e"), tree(warning(2, "w"), warning(3, "w")), message(MSG_TYPE_DEBUG, 4, "d"),
                             message(MSG_TYPE_INFO, 5, "i"));
    const MESSAGE in_gui(msg->clone());
    MSG_SUPPRESSOR_BY_RULES(&rules).handle_suppression(msg.get());
    MSG_SUPPRESSOR_BY_RULES_IN_GUI(&rules).handle_suppression(in_gui.get());
    EXPECT_EQ(marks(*msg), "-(S(-))(-)(S)");
    EXPECT_EQ(marks(*in_gui), "-(SH(-))(-)(SH)");
    EXPECT_INTERNAL_ERROR(MSG_SUPPRESSOR_BY_RULES{nullptr}, "rules != NULL");
}

}  // namespace
