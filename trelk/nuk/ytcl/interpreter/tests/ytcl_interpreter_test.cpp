#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

#include <cstdlib>
#include <string>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/saved_environment.h"
#include "trelk/nuk/mem/mem_callbacks.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_global_array.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_tk.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

namespace {

using namespace ytcl_testing;
using testing::HasSubstr;

YTCL_CALLBACK g_first[] = {{answer_cmd<1>, "answer"}, {}};
YTCL_CALLBACK g_second[] = {{answer_cmd<2>, "answer"}, {}};

TEST(Interpreter, BelongsToTheMainThread) {
    std::thread([] { EXPECT_EQ(ytcl_get_interpreter(), nullptr); }).join();
    EXPECT_FALSE(ytcl_is_interpreter_initialized());

    Tcl_Interp* const interp = ytcl_get_interpreter();
    EXPECT_TRUE(ytcl_is_interpreter_initialized());
    EXPECT_EQ(ytcl_get_interpreter(), interp);
    std::thread([] { EXPECT_FALSE(ytcl_is_interpreter_initialized()); }).join();
}

TEST(Interpreter, ASwitchOpensItToOtherThreads) {
    const std::string probe = brenvox_testing::staged_file("ytcl_worker_probe");
    const std::string setting = "ytcl_allow_access_to_interpreter_from_other_threads=on";
    EXPECT_EQ(brenvox_testing::output_of({probe}), "");
    EXPECT_EQ(brenvox_testing::output_of({probe}, {.environment = {{"BRENVOX_INI_VARS", setting}}}), "1.0 0");
}

TEST(Interpreter, GetsTablesInOrderOfRegistration) {
    ytcl_register_callbacks(g_first);
    ytcl_register_callbacks(g_second);
    EXPECT_EQ(eval("answer"), "2");
    ytcl_register_callbacks(g_first);
    EXPECT_EQ(eval("answer"), "1");
}

TEST(Interpreter, EndsWithTheLastUseAndCanStartAgain) {
    ytcl_register_callbacks(g_first);
    ytcl_exe_init();
    eval("set kept 1");
    ytcl_exe_fini();
    EXPECT_EQ(eval("set kept"), "1");

    ytcl_exe_fini();
    EXPECT_FALSE(ytcl_is_interpreter_initialized());
    EXPECT_EQ(ytcl_post("set late 1", true), TCL_ERROR);
    EXPECT_EQ(ytcl_post("set late 1", false), TCL_OK);
    EXPECT_TRUE(ytcl_is_ytcl_queue_empty());

    ytcl_exe_init();
    EXPECT_EQ(eval("list [info exists kept] [info commands answer] [load_package misc]"), "0 {} 1.0");
}

TEST(Interpreter, APrivateOneHasNoFrameworkCommands) {
    Tcl_Interp* const interp = ytcl_create_interpreter();
    EXPECT_EQ(ytcl_tcl_eval(interp, "list [expr 1/3.] [info commands zputs] [encoding system]", false), TCL_OK);
    EXPECT_STREQ(Tcl_GetStringResult(interp), "0.333333333333 {} utf-8");
    EXPECT_EQ(ytcl_tcl_eval(interp, "puts a b c d", false), TCL_ERROR);
    EXPECT_THAT(Tcl_GetStringResult(interp), HasSubstr("should be \"puts ?-nonewline?"));
    EXPECT_FALSE(ytcl_is_interpreter_initialized());
    ytcl_destroy_interpreter(interp);
}

TEST(Interpreter, RunsCommandsForLowerLibraries) {
    EXPECT_TRUE(mem_ytcl_run_internal_tcl_cmd("set from_below 7"));
    EXPECT_FALSE(mem_ytcl_run_internal_tcl_cmd("error no"));
    EXPECT_EQ(eval("set from_below"), "7");
}

TEST(GlobalArray, IsReadFromTheLibrarysOwnCopy) {
    const std::string version = eval("set brenvox(version)");
    eval("set brenvox(version) forged");
    EXPECT_EQ(ytcl_get_global_brenvox_variable_value("version"), version);
    EXPECT_EQ(ytcl_get_global_brenvox_variable_value("never_set"), "");
}

TEST(GlobalArray, AppendsListElements) {
    for (const char* const value : {"a b", "", "c"}) {
        ytcl_append_to_global_brenvox_variable(ytcl_get_interpreter(), "args", value);
    }
    EXPECT_EQ(eval("set brenvox(args)"), "{a b} {} c");
}

TEST(Tk, AFailedStartKeepsItsReasonAndItsAnswer) {
    const brenvox_testing::SAVED_ENVIRONMENT environment;  // the display comes back for the tests that follow
    unsetenv("DISPLAY");
    const std::string name = std::string(300, 'n') + "} {";
    EXPECT_FALSE(ytcl_init_tk_window(nullptr, nullptr));
    EXPECT_FALSE(ytcl_init_tk_window(ytcl_get_interpreter(), name.c_str()));
    EXPECT_THAT(result(), HasSubstr("no display name"));
    Tcl_ResetResult(ytcl_get_interpreter());
    EXPECT_FALSE(ytcl_init_tk_window(ytcl_get_interpreter(), nullptr));
    EXPECT_THAT(result(), HasSubstr("no display name"));
}

}  // namespace
