#include "trelk/nuk/msg/message/msg_post.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/time/gen_time.h"
#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/location/msg_text_loc_schema.h"
#include "trelk/nuk/msg/message/msg_error_message.h"
#include "trelk/nuk/msg/message/msg_null.h"
#include "trelk/nuk/msg/message/tests/recording_report.h"
#include "trelk/nuk/tst/tst_main.h"

namespace {

using brenvox_testing::ran_in_fresh_process;
using testing::ElementsAre;
using testing::MatchesRegex;
using testing::Pair;
using MESSAGE = std::unique_ptr<MSG_POST>;

MESSAGE mixed_tree() {
    MESSAGE root(new_message(MSG_TYPE_ERROR, "a"));
    MSG_POST::MSG_LIST children = {new_message(MSG_TYPE_WARNING, "b"), new_message(MSG_TYPE_INFO, "d", 1)};
    children.front()->add_msg(new_message(MSG_TYPE_WARNING, "c", 1));
    root->add_msg(children.begin(), children.end());
    return root;
}

TEST(Post, LevelOneChangesTheRealTypeAndOnlyMildMessagesAreSuppressible) {
    const struct {
        MSG_POST_TYPE type;
        int level;
        const char* name;
        bool suppressible;
    } cases[] = {
        {MSG_TYPE_ERROR, 1, "Error", false},    {MSG_TYPE_DEBUG, 1, "Debug", false},
        {MSG_TYPE_INFO, 0, "Info", true},       {MSG_TYPE_INFO, 1, "Extra Info", true},
        {MSG_TYPE_INFO, 2, "Info", false},      {MSG_TYPE_INFO, -1, "Info", false},
        {MSG_TYPE_WARNING, 2, "Warning", true}, {MSG_TYPE_WARNING, 1, "Critical Warning", true},
        {MSG_TYPE_INVALID, 0, "", true},
    };
    for (const auto& expected : cases) {
        const MESSAGE message(new_message(expected.type, "x", expected.level));
        EXPECT_STREQ(message->get_type_string(), expected.name);
        EXPECT_EQ(message->suppressible(), expected.suppressible) << expected.name << expected.level;
    }
}

TEST(Post, PromotesAndDemotesWholeTrees) {
    const MESSAGE tree = mixed_tree();
    const MESSAGE copy(tree->clone());
    tree->promote_critical_warnings_to_errors();
    EXPECT_EQ(outline(*tree), "E:a(W:b(E:promoted from Critical Warning: c) EI:d)");

    copy->promote_warnings_to_errors();
    EXPECT_EQ(outline(*copy), "E:a(E:promoted from Warning: b(E:promoted from Critical Warning: c) EI:d)");

    tree->demote_errors_to_warnings();
    EXPECT_EQ(outline(*tree),
              "W:demoted from Error: a(W:b(CW:demoted from Error: promoted from Critical Warning: c) EI:d)");
}

TEST(Post, CopiesShareNothing) {
    MESSAGE tree = mixed_tree();
    tree->add_location(new MSG_LOCATION("a.v", new MSG_TEXT_LOCATION_SCHEMA("a.v", 3, 1)));
    tree->set_hierarchy_path("top|u1");
    tree->set_hidden(true);
    const MSG_POST head(*tree, false);
    MSG_POST assigned;
    assigned = *tree;
    tree.reset();

    EXPECT_EQ(outline(head), "E:a");
    EXPECT_EQ(head.get_msg_text_with_loc(), "Error: a File: a.v Line: 3");
    EXPECT_EQ(outline(assigned), "E:a(W:b(CW:c) EI:d)");
    EXPECT_EQ(assigned.get_hierarchy_path(), "top|u1");
    EXPECT_TRUE(assigned.get_hidden() && !assigned.get_flag() && assigned.get_tags().size() == 2);

    assigned = *assigned.sub_messages().front();
    EXPECT_EQ(outline(assigned), "W:b(CW:c)");
}

TEST(Post, ShowsTheFirstTextLocationAndTagsTheLast) {
    const MESSAGE message(new_message(MSG_TYPE_WARNING, "x"));
    MSG_TEXT_LOCATION_SCHEMA first("a.v", 12, 0);
    MSG_TEXT_LOCATION_SCHEMA second("b.v", -1, 0);
    EXPECT_TRUE(message->add_location(new MSG_LOCATION("no schema", nullptr)));
    EXPECT_EQ(message->get_msg_text_with_loc(), "Warning: x");

    EXPECT_TRUE(message->add_location("a.v", &first, "", "u1"));
    EXPECT_TRUE(message->add_location("b.v", &second, "", "u1"));
    EXPECT_FALSE(message->add_location("a.v", &first, "ignored", "u1"));
    EXPECT_EQ(message->get_num_location(), 3U);
    EXPECT_EQ(message->get_msg_text_with_loc(), "Warning: x File: a.v Line: 12");
    EXPECT_THAT(message->get_tags(), ElementsAre(Pair(MSG_TAG_LINE, "-1"), Pair(MSG_TAG_FILE, "b.v")));
}

TEST(Post, StampsTheTreeAndGoesToItsOwnReport) {
    RECORDING_REPORT own;
    RECORDING_REPORT standard;
    const int64_t before = gen_get_current_time_milliseconds();
    EXPECT_TRUE(mixed_tree()->post(&own.report));
    ASSERT_EQ(own.messages.size(), 1U);
    EXPECT_GE(own.messages[0]->sub_messages().back()->get_timestamp(), before);
    EXPECT_TRUE(standard.messages.empty());
}

TEST(Post, MisuseIsAnInternalError) {
    EXPECT_INTERNAL_ERROR(MSG_E().add_msg(nullptr), "sub_msg != nullptr");
    EXPECT_INTERNAL_ERROR(MSG_POST().get_abbreviated_type_string(), "Unsupported real message type!");
    EXPECT_INTERNAL_ERROR(msg_get_type_string(MSG_POST_TYPE{7}), "real_type <= MSG_TYPE_INVALID");
}

// The check reads its variable once, so no earlier message of the process may have read it.
TEST(Post, RefusesASevererChildOnlyWhenTheCheckIsArmed) {
    if (ran_in_fresh_process()) {
        return;
    }
    const auto add_error_to_info = [](unsigned parent_id) {
        MESSAGE(new_message(MSG_TYPE_INFO, "a", 0, parent_id))->add_msg(new_message(MSG_TYPE_ERROR, "b", 0, 8));
    };
    const auto arm = [] { setenv("BRENVOX_COMMON_PARTDATA_PATH", "", 1); };
    EXPECT_INTERNAL_ERROR((arm(), add_error_to_info(0), add_error_to_info(7)),
                          "The child message (id: 8) has severity greater than the parent message (id: 7)!");
    add_error_to_info(7);
}

TEST(Prefix, ShowsTheIdsThatTheReportAllowsButNoneInRegressionTests) {
    RECORDING_REPORT recording;
    const int source_id = MSG_POST::get_s_source_id();
    const bool regtest = tst_is_regtest_mode();
    MSG_POST::set_s_source_id(4);
    const MESSAGE message(new_message(MSG_TYPE_WARNING, "x", 0, 12345));
    EXPECT_EQ(message->get_prefix_text(), "Warning (12345): ");
    recording.report.show_msg_source_ids(true);
    EXPECT_EQ(message->get_prefix_text(), "Warning (P4) (12345): ");
    tst_set_regtest_mode(true);
    EXPECT_EQ(message->get_prefix_text(), "Warning: ");
    tst_set_regtest_mode(regtest);
    MSG_POST::set_s_source_id(source_id);
}

// The switches are read once, at the first prefix, so each test asks once, in a process of its own.
std::string debug_prefix_under(const char* settings) {
    cfg_process_ini_string(settings, true);
    const MESSAGE message(new_message(MSG_TYPE_DEBUG, "x", 3));
    message->set_timestamp(1'500'000'000'999);
    return message->get_prefix_text();
}

TEST(Prefix, PutsTheSourceBeforeTheTimeOfPosting) {
    if (ran_in_fresh_process()) {
        return;
    }
    EXPECT_THAT(debug_prefix_under("msg_with_source=on;msg_add_timestamp=on;msg_add_level_to_debug_msg=on"),
                MatchesRegex(R"(\(Brenvox\) 2017-07-1. ..:..:00 Debug \(3\): )"));
}

TEST(Prefix, PrefersThePreciseTime) {
    if (ran_in_fresh_process()) {
        return;
    }
    EXPECT_THAT(debug_prefix_under("msg_add_precise_timestamp=on;msg_add_timestamp=on"),
                MatchesRegex(R"(20..-..-..T..:..:..(\.[0-9]{6})?Z Debug: )"));
}

TEST(Prefix, CanCountFromTheStart) {
    if (ran_in_fresh_process()) {
        return;
    }
    EXPECT_THAT(debug_prefix_under("msg_add_relative_timestamp=on"), MatchesRegex("00:00:.. Debug: "));
}

TEST(NullMessage, KeepsItsIdsAndNothingElse) {
    RECORDING_REPORT recording;
    MSG_W_NULL message;
    message.fill_args("Lost %1!s!/W_LOST", "x");
    std::string form = "old";
    message.to_tcl_string(form);
    EXPECT_EQ(message.get_msg_text() + message.get_raw_text() + message.get_msg_arg_text() + form, "");
    EXPECT_EQ(message.get_help_id(), "W_LOST");
    EXPECT_TRUE(message.post(&recording.report));
    EXPECT_TRUE(recording.messages.empty());
}

TEST(ErrorMessage, IndentationBecomesTheTree) {
    using LINES = BRENVOX_ERROR_MESSAGE;
    RECORDING_REPORT recording;
    const LINES lines("A", "E_A", 7, {LINES("B", LINES::NO_ID, {LINES("C")}), LINES("D", 9, {LINES("E")})});
    EXPECT_TRUE(msg_post(lines, false, nullptr));
    EXPECT_TRUE(msg_post(LINES("F"), true, &recording.report));

    ASSERT_THAT(recording.texts(), ElementsAre("Error (7): A", "Warning: F"));
    EXPECT_EQ(outline(*recording.messages[0]), "E:A(I:B(I:C) I:D(I:E))");
    EXPECT_EQ(recording.messages[0]->get_help_id(), "E_A");
    EXPECT_FALSE(recording.messages[0]->sub_messages().front()->has_id());
}

}  // namespace
