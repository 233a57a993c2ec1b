#include <gmock/gmock.h>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "testing/saved_preferences.h"
#include "testing/scoped_settings.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/paths/gen_project.h"
#include "trelk/nuk/msg/display/msg_display_spy.h"
#include "trelk/nuk/msg/message/msg_null.h"
#include "trelk/nuk/msg/message/msg_prompt.h"
#include "trelk/nuk/msg/report/tests/sample_messages.h"
#include "trelk/nuk/msg/rules/msg_error_promotion_index.h"
#include "trelk/nuk/tst/tst_main.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace {

using namespace brenvox_testing;
using namespace sample;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Errors, infos, warnings, debug messages, extra infos, critical warnings.
std::vector<int> counts(MSG_REPORT& report) {
    std::vector<int> all;
    for (int type = 0; type < MSG_TYPE_INVALID; ++type) {
        all.push_back(count(report, MSG_POST_TYPE(type)));
    }
    return all;
}

struct Report : testing::Test {
    MSG_DISPLAY_SPY spy;
    MSG_REPORT report{&spy};
};

TEST_F(Report, CountsEveryShownMessageOfATreeByItsRealType) {
    tree(error(1, "e"), message(MSG_TYPE_CRITICAL_WARNING, 2, "cw"), message(MSG_TYPE_EXTRA_INFO, 3, "ei"),
         message(MSG_TYPE_INFO, 4, "i"), message(MSG_TYPE_DEBUG, 5, "d"),
         tree(suppressed(warning(6, "hidden")), warning(7, "below")))
        ->post(&report);
    EXPECT_THAT(counts(report), ElementsAre(1, 1, 1, 0, 1, 1));

    report.set_count_errors(false);
    tree(error(1, "e"), warning(2, "w"))->post(&report);
    report.set_message_count(MSG_TYPE_CRITICAL_WARNING, 4);
    report.set_message_count(MSG_TYPE_DEBUG, 9);
    EXPECT_THAT(counts(report), ElementsAre(1, 1, 5, 0, 1, 4));

    report.set_report_file(FIO_PATH("top.zmsg"));
    EXPECT_THAT(counts(report), ElementsAre(1, 1, 5, 0, 0, 0));
}

// A warning that is suppressed everywhere stands in a tree only as a place holder: no count, row or form has it.
TEST_F(Report, AMessageSuppressedEverywhereIsNowhereInATree) {
    const SCOPED_SETTINGS saved{"msg_sqlite"};
    cfg_set_on("msg_sqlite");
    {
        MSG_REPORT stored(&spy);
        stored.set_report_file(FIO_PATH("top.zmsg"));
        MESSAGE top = error(1, "top");
        auto* silent = new MSG_W_NULL;
        silent->fill_args("%1!s!/HELP_5", "silent");
        silent->set_id(5);
        top->add_msg(silent);
        top->add_msg(warning(6, "shown").release());
        top->post(&stored);
        EXPECT_THAT(counts(stored), ElementsAre(1, 0, 1, 0, 0, 0));

        std::string json;
        top->to_json_string(json);
        EXPECT_THAT(json, Not(HasSubstr("HELP_5")));
        EXPECT_EQ(std::ranges::count(json, '{'), 2) << json;
        std::string tcl;
        top->to_tcl_string(tcl);
        EXPECT_THAT(tcl, Not(HasSubstr("Warning {}")));
        stored.flush_all();
    }
    EXPECT_EQ(output_of({"sqlite3", "top.zmsgdb", "SELECT sequence_id, quote(message_id), type, text FROM messages"}),
              "1|1|Error|top\n2|6|Warning|shown\n");
}

TEST_F(Report, FilteredAndDisabledMessagesAreUncountedButStillPassedOn) {
    report.set_report_file(FIO_PATH("top.log"));
    report.disable_msg_id(7);
    report.disable_msg_id(0);
    EXPECT_FALSE(message(MSG_TYPE_EXTRA_INFO, 1, "extra")->post(&report));
    EXPECT_FALSE(error(7, "disabled")->post(&report));
    EXPECT_TRUE(warning(0, "no id")->post(&report));
    MSG_YN question;
    question.set_id(7);
    EXPECT_EQ(report.prompt(&question), 0);
    EXPECT_TRUE(report.enable_msg_id(7));
    EXPECT_FALSE(report.enable_msg_id(7));
    EXPECT_TRUE(error(7, "enabled")->post(&report));
    report.flush_all();

    EXPECT_THAT(counts(report), ElementsAre(1, 0, 1, 0, 0, 0));
    EXPECT_EQ(spy.size(), 4);
    for (const char* file : {"top.log", "top.zmsgdb"}) {
        EXPECT_THAT(texts_in(file), ElementsAre("(extra)", "(disabled)", "no id", "enabled")) << file;
    }
    EXPECT_INTERNAL_ERROR(report.post(nullptr), "msg != NULL");
}

// A promotion lasts as long as the process.
TEST_F(Report, PromotesOnlyShownWarningsOfPromotedIds) {
    if (ran_in_fresh_process()) {
        return;
    }
    MSG_ERROR_PROMOTION_INDEX::get_index()->promote_warning_to_error(5);
    warning(5, "w")->post(&report);
    EXPECT_EQ(spy.pop_last_msg(), "Error (5): promoted from Warning: w");
    suppressed(warning(5, "w"))->post(&report);
    EXPECT_EQ(spy.pop_last_msg(), "Warning (5): w");
    warning(6, "w")->post(&report);
    EXPECT_THAT(counts(report), ElementsAre(1, 0, 1, 0, 0, 0));
}

TEST_F(Report, TakesItsDefaultsFromPreferencesAndSwitches) {
    const auto shown = [this] {
        MSG_REPORT fresh(&spy);
        const MESSAGE msg = message(MSG_TYPE_CRITICAL_WARNING, 5, "cw");
        msg->set_source_id(3);
        msg->post(&fresh);
        return spy.pop_last_msg();
    };
    const SAVED_PREFERENCES preferences;
    const SCOPED_SETTINGS switches{"msg_promote_critical_to_error"};
    EXPECT_EQ(shown(), "Critical Warning (5): cw");
    cfg_set_user_ini_off(SHOW_MESSAGE_ID);
    cfg_set_user_ini_on(SHOW_MESSAGE_PARTITION_ID);
    cfg_set_user_ini_on(PROMOTE_CRITCAL_WARNING_TO_ERROR_MESSAGE);
    EXPECT_EQ(shown(), "Error (P3): promoted from Critical Warning: cw");
    cfg_set_user_ini_off(PROMOTE_CRITCAL_WARNING_TO_ERROR_MESSAGE);
    EXPECT_EQ(shown(), "Critical Warning (P3): cw");
    cfg_set_on("msg_promote_critical_to_error");
    EXPECT_EQ(shown(), "Error (P3): promoted from Critical Warning: cw");
}

TEST_F(Report, AMarkerNamesTheSourceOfLaterMessages) {
    const auto source_after = [this](const std::string& marker_text) {
        const MESSAGE marker = message(MSG_TYPE_INFO, 1, marker_text);
        marker->set_severity_level(4);
        marker->post(&report);
        const MESSAGE later = warning(2, "w");
        later->set_source("own");
        later->post(&report);
        return later->get_source();
    };
    const std::string module = fstr_get_app_name(FSTR_EXECUTABLE_ENUM(2));
    EXPECT_EQ(source_after("Running " + module + " now"), module);
    EXPECT_EQ(source_after("Running nothing"), "own");
}

TEST_F(Report, RecordsShownMessagesForRegressionTestsChildrenFirst) {
    write_file("reg.rin", "[Message Section]\nHELP_1\nHELP_2\nHELP_3\n");
    const bool regtest = tst_is_regtest_mode();
    tst_set_regtest_mode(true);
    tree(error(1, "parent"), warning(2, "child"), suppressed(warning(3, "hidden")))->post(&report);
    report.internal_error("broken");
    tst_flush_rout();
    tst_set_regtest_mode(regtest);

    const std::string record = read_file("reg.rout");
    const size_t parent = record.find("ARGSTART parent  ARGEND \"Error: parent\"");
    ASSERT_NE(parent, std::string::npos) << record;
    EXPECT_LT(record.find("ARGSTART child  ARGEND \"Warning: child\""), parent);
    EXPECT_THAT(record, Not(HasSubstr("hidden")));
    EXPECT_THAT(record, testing::ContainsRegex("INTERNAL_ERROR.*broken"));
}

// Socket mode, once on, stays on for the rest of the process.
TEST_F(Report, SocketModeSendsShownMessagesAsData) {
    if (ran_in_fresh_process()) {
        return;
    }
    Tcl_Interp* interp = ytcl_get_interpreter();
    ASSERT_EQ(Tcl_Eval(interp, "set _z_cli_msg_sock [open socket.txt w]"), TCL_OK);
    MSG_REPORT::enable_eda_socket();
    warning(1, "} [set ::hit 1] {")->post(&report);
    suppressed(warning(2, "hidden"))->post(&report);

    Tcl_Eval(interp,
             "close $_z_cli_msg_sock; set form [read [open socket.txt]]; "
             "concat [info exists ::hit] [llength $form] [lindex $form 3]");
    EXPECT_STREQ(Tcl_GetStringResult(interp), "0 16 } [set ::hit 1] {");
}

// The parameter chooses the suppression manager, which the process takes at its first report.
struct RuleFiles : testing::TestWithParam<const char*> {};

TEST_P(RuleFiles, SuppressAndFlagOnlyWhatTheyMatchAndNeverAnError) {
    if (ran_in_fresh_process()) {
        return;
    }
    cfg_set_value("dalvek_use_new_suppression_manager", GetParam());
    write_file("project/top.srf", "not a rule\n");
    gen_set_project_dir_path("project/");
    for (const char* text : {"quiet", "silent"}) {
        MSG_REPORT_FILE("project/top.srf").write_message(suppressed(warning(1, text)).get());
    }
    MSG_REPORT_FILE("project/top.frf").write_message(suppressed(warning(1, "quiet")).get());

    MSG_DISPLAY_SPY spy;
    MSG_REPORT report(&spy);
    EXPECT_TRUE(warning(1, "quiet")->post(&report)) << "the rules come with the report file";
    report.set_report_file(FIO_PATH("top.map.zmsg"));
    const MESSAGE first = warning(1, "quiet");
    EXPECT_FALSE(first->post(&report));
    EXPECT_EQ(first->get_suppress_type(), MSG_SUPPRESS_INSTANCE);
    EXPECT_FALSE(warning(1, "silent")->post(&report));
    EXPECT_TRUE(warning(1, "loud")->post(&report));
    EXPECT_TRUE(warning(2, "quiet")->post(&report));
    EXPECT_TRUE(error(1, "silent")->post(&report));
    suppressed(warning(3, "before"))->post(&report);
    report.flush_all();

    EXPECT_EQ(output_of({"sqlite3", "top.map.zmsgdb", "SELECT text, flag, suppressible FROM messages"}),
              "quiet|1|1\nsilent|0|1\nloud|0|1\nquiet|0|1\nsilent|0|0\nbefore|0|2\n");
}

INSTANTIATE_TEST_SUITE_P(NewManager, RuleFiles, testing::Values("on", "off"));

}  // namespace
