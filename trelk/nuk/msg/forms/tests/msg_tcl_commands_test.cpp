#include <gmock/gmock.h>

#include <cstdlib>

#include "testing/child_process.h"
#include "trelk/nuk/msg/crash/msg_crash_report_manager.h"
#include "trelk/nuk/msg/message/tests/recording_report.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The result, after "failed:" when the script fails.
std::string run(const std::string& script) {
    Tcl_Interp* interp = ytcl_get_interpreter();
    const std::string status = Tcl_Eval(interp, script.c_str()) == TCL_OK ? "" : "failed:";
    return status + Tcl_GetStringResult(interp);
}

std::string address_of(void* object) {
    char text[YTCL_POINTER_TEXT_SIZE];
    ytcl_ptr_to_string(text, object);
    return text;
}

TEST(TclCommands, PostAFormWithItsOwnTimeToTheNamedReport) {
    RECORDING_REPORT named;
    RECORDING_REPORT standard;
    const std::string address = address_of(static_cast<MSG_REPORT*>(&named.report));
    const std::string form = R"( { "Error" "" "" "x" {} {} 0 5 "" 0 0 "child" 0 -1 42 ""})";
    EXPECT_EQ(run("msg_tcl_post_message 0" + form), "");
    EXPECT_EQ(run("msg_tcl_post_message 0" + form), "");
    EXPECT_EQ(run("msg_tcl_post_message " + address + form), "");

    EXPECT_EQ(run("msg_tcl_get_message_count 0 error"), "2");
    EXPECT_EQ(run("msg_tcl_get_message_count " + address + " ERROR"), "1");
    EXPECT_EQ(run("msg_tcl_get_message_count 0 {critical warning}"), "0");
    ASSERT_THAT(named.texts(), ElementsAre("Error (5): x"));
    EXPECT_EQ(named.messages[0]->get_timestamp(), 42);
}

TEST(TclCommands, PostABuiltinMessageWithNumbersGivenAsWords) {
    RECORDING_REPORT recording;
    EXPECT_EQ(run("msg_tcl_post_message_handle warning 1 FIO_PATH_TOO_LONG {260 /a/b}"), "");
    EXPECT_EQ(run("msg_tcl_post_message_handle other 0 PDB_DISK_FULL {}"), "");
    EXPECT_THAT(recording.texts(),
                ElementsAre(R"(Critical Warning (114003): Path "/a/b" exceeds 260 characters in length)",
                            "Error (114018): Disk is full -- current compilation halted."));

    EXPECT_EQ(run("msg_tcl_post_message_handle Info 0 PDB_DISK_FULL {}"), "failed:illegal_handle");
    EXPECT_EQ(run("msg_tcl_post_message_handle Error 0 PDB_DISK_FULL a"), "failed:illegal_handle");
    EXPECT_EQ(run("msg_tcl_post_message_handle Error 0 X [lrepeat 11 a]"), "failed:too_many_args");
    EXPECT_EQ(run("msg_tcl_post_message_handle Error 0 X \\{"), "failed:unmatched open brace in list");
}

TEST(TclCommands, FailWithoutATextForWrongWords) {
    RECORDING_REPORT recording;
    for (const char* script : {"msg_tcl_post_message 0", "msg_tcl_post_message 0 {1 2 3 4 5 6 7 8 9}",
                               "msg_tcl_post_message nowhere {Info {} {} x 0 0 0}", "msg_tcl_get_message_count 0 Fatal",
                               "msg_tcl_get_message_count 0 {}", "msg_tcl_internal_error nowhere text", "postMessage 0",
                               "msg_tcl_post_display_and_delete x", "msg_tcl_prompt_display 0", "enable_msg_box now",
                               "msg_tcl_enable_eda_socket now", "msg_tcl_internal_error_display"}) {
        EXPECT_EQ(run(script), "failed:") << script;
    }
    EXPECT_THAT(recording.messages, IsEmpty());
}

TEST(TclCommands, DriveTheDisplayWithoutCounting) {
    RECORDING_REPORT recording;
    const std::string message = address_of(new_message(MSG_TYPE_ERROR, "x"));
    EXPECT_EQ(run("postMessage " + message + "; msg_tcl_post_display_and_delete " + message), "");
    EXPECT_THAT(recording.texts(), ElementsAre("Error: x", "Error: x"));
    EXPECT_EQ(run("msg_tcl_get_message_count 0 Error"), "0");

    MSG_YN prompt;
    recording.answer = MSG_PROMPT::MSG_VALUE_CANCEL;
    EXPECT_EQ(run("msg_tcl_prompt_display " + address_of(&prompt)), "2");

    EXPECT_EQ(run("disable_msg_box"), "1");
    EXPECT_TRUE(MSG_DISPLAY::is_no_msg_box());
    EXPECT_EQ(run("msg_tcl_enable_msg_box"), "1");
    EXPECT_FALSE(MSG_DISPLAY::is_no_msg_box());
}

TEST(TclCommands, ShowAChildsInternalErrorAndGoOn) {
    RECORDING_REPORT recording;
    EXPECT_EQ(run("msg_tcl_internal_error_display first"), "");
    EXPECT_FALSE(MSG_CRASH_REPORT_MANAGER::get_crash_report_manager()->get_crash_from_ipc());
    EXPECT_EQ(run("msg_tcl_internal_error 0 second"), "");
    EXPECT_TRUE(MSG_CRASH_REPORT_MANAGER::get_crash_report_manager()->get_crash_from_ipc());
    EXPECT_THAT(recording.internal_errors, ElementsAre("first", "second"));
}

TEST(TclCommands, PrintTheLastWord) {
    const auto child = brenvox_testing::run_forked([] {
        run("msg_tcl_puts -nonewline %s; msg_tcl_puts x b; msg_tcl_puts -nonewline; msg_tcl_flush_stdout");
        std::_Exit(0);
    });
    EXPECT_EQ(child.out, "%sb\n-nonewline\n");
}

}  // namespace
