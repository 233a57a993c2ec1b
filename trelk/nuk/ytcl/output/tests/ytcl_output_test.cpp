#include "trelk/nuk/ytcl/output/ytcl_output.h"

#include <string>
#include <thread>

#include "trelk/nuk/ytcl/output/ytcl_capture.h"
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

namespace {

using namespace ytcl_testing;

TEST(Output, GoesIntoTheResultWithoutChangingVariables) {
    const std::string long_text(5000, 'x');
    eval("set shared [string repeat a 2]");
    ytcl_print_msg_impl("%d", 1);
    EXPECT_EQ(result(), "aa1\n");
    eval("set shared");
    ytcl_error_msg_impl(nullptr, "ERROR: %s", long_text.c_str());
    EXPECT_EQ(result(), "ERROR: " + long_text + '\n');
    EXPECT_EQ(eval("set shared"), "aa");
}

TEST(Output, GoesToTheConsoleOnAThreadWithoutInterpreter) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::thread([] {
        ytcl_print_msg_impl("%s", "plain");
        ytcl_error_msg_impl(nullptr, "%s", "bad");
    }).join();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "plain\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "bad\n");
}

TEST(Capture, TakesWholeTextsUntilFullAndIsEmptiedByAnEvaluation) {
    ytclIOCatch catcher;
    EXPECT_EQ(catcher.process_output("a", 1), 0);

    char buffer[11] = "";
    ytcl_reg_new_buf_stdout(ytcl_get_interpreter(), buffer, 10);
    EXPECT_EQ(catcher.process_output("abc and more", 3), 3);
    EXPECT_EQ(catcher.process_output("12345678", 8), 0);
    EXPECT_EQ(catcher.process_output("1234567", 7), 7);
    EXPECT_STREQ(buffer, "abc1234567");
    eval("list");
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(catcher.process_output("0123456789", 10), 10);

    ytcl_reg_new_buf_stdout(ytcl_get_interpreter(), nullptr, 10);
    EXPECT_EQ(catcher.process_output("a", 1), 0);
}

TEST(Capture, ServesAsAChannel) {
    Tcl_Interp* const interp = ytcl_get_interpreter();
    char buffer[9] = "";
    ytcl_reg_new_buf_stdout(interp, buffer, 8);
    Tcl_RegisterChannel(interp,
                        Tcl_CreateChannel(&ytcl_bufout_channel_type, "captured", nullptr, TCL_READABLE | TCL_WRITABLE));
    eval("puts captured fits; flush captured; puts captured {does not fit}; read captured; close captured");
    EXPECT_STREQ(buffer, "fits\n");
    ytcl_reg_new_buf_stdout(interp, nullptr, 0);  // the buffer goes with the test
}

}  // namespace
