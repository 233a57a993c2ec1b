#include "trelk/nuk/msg/process/msg_exe_init.h"

#include <gmock/gmock.h>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/outside_installation.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/gen_process.h"
#include "trelk/nuk/msg/crash/msg_crash_report_manager.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"
#include "trelk/nuk/msg/report/msg_report.h"

namespace {

using namespace brenvox_testing;
using testing::EndsWith;
using testing::HasSubstr;

const char* g_arguments[] = {"test", nullptr};

CHILD_RESULT probe(std::vector<std::string> arguments, const std::string& settings = "") {
    arguments.insert(arguments.begin(), staged_file("msg_process_probe"));
    return run_child(arguments, {.environment = {{"BRENVOX_INI_VARS", settings}}});
}

std::string stored_texts(const char* database) {
    return output_of({"sqlite3", database, "SELECT text FROM messages"});
}

MSG_W warning(const char* text) {
    MSG_W message;
    message.set_msg_text(text);
    return message;
}

TEST(ExeMain, ReturnsTheResultOrPostsTheException) {
    const std::pair<const char*, const char*> cases[] = {
        {"ask-ui", "console\nresult -7\n"},
        {"throw", "Error: the queue is full\nresult 2\n"},
        {"throw-design", "Error: no such net\nresult 2\n"},
        {"throw-on-worker", "Error: the queue is full\nworker gave 2\nresult -7\n"},
        {"throw-mute", "result 2\n"},
    };
    for (const auto& [action, output] : cases) {
        const CHILD_RESULT result = probe({action});
        EXPECT_EQ(result.out, output);
        EXPECT_EQ(result.exit_code, 0) << result.err;
    }
    EXPECT_THAT(probe({"throw-mute"}).err, HasSubstr("was unable to report it."));
}

TEST(ExeMain, OtherExceptionsAndBreakModeEndTheProcess) {
    const CHILD_RESULT foreign = probe({"throw-other"});
    EXPECT_EQ(foreign.exit_code, 2);
    EXPECT_THAT(foreign.out, HasSubstr("*** Fatal Error: "));

    const CHILD_RESULT uncaught = probe({"throw"}, "err_break_on_unhandled_exceptions=on");
    EXPECT_EQ(uncaught.exit_code, 2);
    EXPECT_THAT(uncaught.out, EndsWith("Unhandled exception: the queue is full\n"));
}

TEST(ExeMain, LastMessageReachesTheDatabase) {
    for (const char* ending : {"ask-ui", "exit"}) {
        EXPECT_EQ(probe({"post", ending}).exit_code, 0);
        EXPECT_EQ(stored_texts("run.zmsgdb"), "last words\n") << ending;
    }
}

TEST(ExeMain, FastDebugFileIsNamedAfterAProgramOutsideTheInstallation) {
    CHILD_OPTIONS options{.environment = {{"BRENVOX_INI_VARS", "fast_debug_msg=on;fast_debug_msg_to_file=on"}}};
    const std::string program = copy_outside_installation("msg_process_probe", options);
    EXPECT_EQ(run_child({program, "post"}, options).exit_code, 0);
    EXPECT_EQ(read_file("msg_process_probe_debug_msg.txt"), "last words\n");
}

// The lines before the mode is set, at load, are plain.
TEST(ExeMain, ATclParentReadsTheLinesOfTheAllocationHooks) {
    const CHILD_RESULT result =
        run_child({staged_file("msg_process_probe"), "tcl", "map"},
                  {.environment = {
                       {"BRENVOX_INI_VARS", "debug_msg=on"}, {"debug_msg", "on"}, {"mem_profile_per_fileline", "on"}}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const size_t start = result.out.find("Debug: MEM: Using symbolizer");
    ASSERT_NE(start, std::string::npos) << result.out;
    const std::string after_start = result.out.substr(result.out.find('\n', start) + 1);
    write_file("parent.tcl",
               "proc msg_tcl_post_message {flag fields} {puts [lindex $fields 3]}\n"
               "proc result {code} {puts \"result $code\"}\n" +
                   after_start);
    EXPECT_THAT(output_of({"tclsh", "parent.tcl"}),
                testing::MatchesRegex("MEM: Memory tracking: at timeline index 0 [^\n]*\n"
                                      "MEM: Memory tracking: recording peak bytes at 9000 [^\n]*\n"
                                      "result -7\n(MEM: [^\n]*\n)*"));
}

TEST(ExeMain, RunsAgainInTheSameProcess) {
    const CHILD_RESULT result = run_forked([] {
        const auto main_function = [](int argc, const char**) { return argc + 2; };
        const int first = msg_exe_main(1, g_arguments, main_function);
        const int second = msg_exe_main(1, g_arguments, main_function);
        std::printf("%d %d\n", first, second);
        std::fflush(stdout);
    });
    EXPECT_EQ(result.out, "3 3\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

// The framework starts once in a process and stays initialised after its last end, so each of these tests starts
// the program anew.
TEST(ExeInit, IsCountedAndRepeatable) {
    if (ran_in_fresh_process()) {
        return;
    }
    EXPECT_FALSE(msg_initialized);
    msg_exe_init(1, g_arguments);
    EXPECT_TRUE(gen_get_is_ui_process());
    EXPECT_STREQ(MSG_CRASH_REPORT_MANAGER::get_crash_report_manager()->get_brenvox_bits(), "64");
    msg_get_default_report()->set_report_file(FIO_PATH("run.zmsg"));
    msg_get_default_report()->flush_all();  // from here on only a shutdown writes

    gen_set_is_ui_process(false);
    msg_exe_init(1, g_arguments);
    EXPECT_FALSE(gen_get_is_ui_process());
    warning("one").post();
    msg_exe_fini();
    EXPECT_FALSE(file_exists("run.zmsgdb"));
    msg_exe_fini();
    EXPECT_EQ(stored_texts("run.zmsgdb"), "one\n");
    EXPECT_TRUE(msg_initialized);

    msg_exe_init(1, g_arguments);
    EXPECT_TRUE(gen_get_is_ui_process());
    warning("two").post();
    msg_exe_fini();
    EXPECT_EQ(stored_texts("run.zmsgdb"), "one\ntwo\n");
}

TEST(ExeInit, OpenDatabaseOutlivesTheFramework) {
    if (ran_in_fresh_process()) {
        return;
    }
    MSG_W message = warning("text");
    msg_exe_init(1, g_arguments);
    {
        MSG_SQLITE_DISPLAY display;
        display.set_database_file("own.db");
        display.post_display(&message, 0);
        display.flush_message_queue();
        msg_exe_fini();
        display.post_display(&message, 0);
    }
    EXPECT_EQ(stored_texts("own.db"), "text\ntext\n");
}

}  // namespace
