#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"

#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_shell_state.h"
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

namespace {

using namespace ytcl_testing;

TEST(Eval, TheHistoryTakesACommandWithoutRunningIt) {
    for (const char* const text : HOSTILE_TEXTS) {
        const std::string command = "error stop; " + std::string(text);
        EXPECT_EQ(ytcl_tcl_eval(ytcl_get_interpreter(), command, true), TCL_ERROR);
        EXPECT_EQ(eval("history event 0"), command);
    }
    EXPECT_EQ(eval("info exists ::pwned"), "0");
}

TEST(Eval, AnEmptyCommandResetsTheResult) {
    eval("list left over");
    EXPECT_EQ(eval(""), "");
}

TEST(Eval, AFailedAssertionEndsTheProcessUnlessErrorsAreDebugged) {
    EXPECT_INTERNAL_ERROR(ytcl_assert_successful_tcl_eval(ytcl_get_interpreter(), "error 100%"),
                          "Tcl command 'error 100%' returned error: 100%");
}

// The switch is read at the first evaluation, so it is on from the start of a process of its own.
TEST(Eval, ADebuggedFailedAssertionLeavesAnEmptyResult) {
    if (brenvox_testing::ran_in_fresh_process({.environment = {{"BRENVOX_INI_VARS", "ytcl_debug_tcl_errors=on"}}})) {
        return;
    }
    eval("set left_over 1");
    ytcl_assert_successful_tcl_eval(ytcl_get_interpreter(), "error 100%");
    EXPECT_EQ(result(), "");
    ytcl_assert_successful_tcl_eval(ytcl_get_interpreter(), "list 100%");
    EXPECT_EQ(result(), "100%");
}

TEST(Eval, SourcesAFileWithALongPath) {
    std::string path;
    while (path.size() < 1500) {
        path += std::string(100, 'd') + '/';
    }
    brenvox_testing::write_file(path + "script.tcl", "set sourced 1");
    ytcl_load_file(ytcl_get_interpreter(), path + "script.tcl");
    EXPECT_STREQ(ytcl_tcl_get_var(ytcl_get_interpreter(), "sourced"), "1");
}

TEST(Eval, ARefusedAssignmentIsAnError) {
    EXPECT_EQ(ytcl_tcl_set_var(ytcl_get_interpreter(), "brenvox", "1"), TCL_ERROR);
    EXPECT_EQ(result(), "can't set \"brenvox\": variable is array");
}

TEST(Eval, SettingAStatusLeavesASharedResultAlone) {
    eval("set shared [string repeat a 3]");
    ytcl_set_command_status_ok(ytcl_get_interpreter());
    EXPECT_EQ(result(), "1");
    EXPECT_EQ(eval("set shared"), "aaa");
    ytcl_set_command_status_error(ytcl_get_interpreter());
    EXPECT_EQ(result(), "0");
}

TEST(ShellState, AWithdrawnExitCodeKeepsItsNumber) {
    ytcl_set_exit_code(3);
    EXPECT_TRUE(ytcl_is_using_a_custom_exit_code());
    ytcl_unset_exit_code();
    EXPECT_FALSE(ytcl_is_using_a_custom_exit_code());
    EXPECT_EQ(ytcl_get_exit_code(), 3);
}

}  // namespace
