#include <gmock/gmock.h>

#include <thread>

#include "testing/files.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/ipc/ipc_command.h"
#include "trelk/nuk/ipc/tests/sample_texts.h"
#include "trelk/nuk/msg/display/msg_display_spy.h"
#include "trelk/nuk/msg/report/msg_scoped_report.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

namespace {

using namespace brenvox_testing;
using ytcl_testing::eval;

// The parameter says whether the run is on a worker thread.
class IpcProtocol : public testing::TestWithParam<bool> {
protected:
    static void run(IPC_COMMAND& runner, const std::string& command) {
        const auto work = [&] { EXPECT_TRUE(runner.run(command)); };
        GetParam() ? std::thread(work).join() : work();
        ytcl_flush_queue(false, false);
    }

    // What the commands "note" and "Debug:" are given when a child prints the text.
    static std::string notes_after(const std::string& output) {
        eval("set notes {}; proc note args {lappend ::notes {*}$args}; interp alias {} Debug: {} note");
        write_file("output", output);
        IPC_COMMAND runner;
        run(runner, "cat output");
        return eval("join $notes |");
    }
};

INSTANTIATE_TEST_SUITE_P(MainAndWorker, IpcProtocol, testing::Bool());

TEST_P(IpcProtocol, AChildsMessageTreesReachTheBoundReport) {
    for (const int size : {1, 7, 1024}) {
        cfg_set_int_value("ipc_buffer_size", size);
        MSG_DISPLAY_SPY spy;
        MSG_REPORT report(&spy);
        IPC_COMMAND runner;
        runner.set_msg_report(&report);
        run(runner, "ipc_child post");

        ASSERT_EQ(spy.size(), 2 * std::size(SAMPLE_TEXTS));
        for (size_t i = spy.size(); i-- > 0;) {
            EXPECT_THAT(spy.pop_last_msg(), testing::EndsWith(SAMPLE_TEXTS[i / 2]));
            EXPECT_EQ(spy.pop_last_indent(), i % 2);
        }
    }
}

TEST_P(IpcProtocol, RunsKnownCommandsAndNothingElse) {
    EXPECT_EQ(
        notes_after(
            "note {a\nb} \"{\"\n\nstray [exec touch x]\n[exec touch x]\nDebug: \"[exec touch x] {\nnote c\nnote {cut"),
        "a\nb|{|\"[exec touch x] {|c");
    EXPECT_FALSE(file_exists("x"));
}

TEST_P(IpcProtocol, DropsAnOversizedCommandWhole) {
    const std::string lines = std::string(1'100'000, '\n') + "exec touch x\n";
    EXPECT_EQ(notes_after("note {" + lines + "}\nnote a\nnote \"" + lines + "\"\nnote b\nnote {" + lines +
                          "msg_tcl_post_message 0 {}\nnote c"),
              "a|b|c");
    EXPECT_FALSE(file_exists("x"));
}

TEST(IpcPlainMode, EachLineBecomesAnInformationMessage) {
    MSG_DISPLAY_SPY spy;
    const MSG_SCOPED_REPORT report(&spy);
    IPC_COMMAND runner;
    runner.disable_tcl_mode();
    runner.run("printf \"exec touch a/%%1\"");
    EXPECT_THAT(spy.pop_last_msg(), testing::EndsWith("exec touch a/%1"));
    EXPECT_EQ(spy.pop_last_id(), 112000U);
}

}  // namespace
