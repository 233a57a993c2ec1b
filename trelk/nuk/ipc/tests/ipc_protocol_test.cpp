#include <gmock/gmock.h>

#include <sys/resource.h>

#include <algorithm>
#include <thread>

#include "testing/files.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/ipc/ipc_command.h"
#include "trelk/nuk/ipc/tests/sample_texts.h"
#include "trelk/nuk/msg/display/msg_display_spy.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"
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

// The last command never ends, and so takes the rest of the output with it, whatever its lines look like.
TEST_P(IpcProtocol, DropsAnOversizedCommandWhole) {
    const std::string lines = std::string(1'100'000, '\n') + "exec touch x\n";
    EXPECT_EQ(notes_after("note {" + lines + "}\nnote a\nnote \"" + lines + "\"\nnote b\nnote {" + lines +
                          "msg_tcl_post_message 0 {}\nnote c"),
              "a|b");
    EXPECT_FALSE(file_exists("x"));
}

// The text of a message passes the limit of what the reader keeps, and then holds lines that look like commands.
TEST_P(IpcProtocol, NoLineInsideAnOversizedMessageStartsACommand) {
    eval(
        "rename msg_tcl_internal_error ipc_test_ie; set ies {}; proc msg_tcl_internal_error args {lappend ::ies "
        "$args}");
    write_file("text", std::string(1'100'000, 'x') + "\nmsg_tcl_internal_error 0 spoofed\nfile mkdir DIR\n" +
                           "msg_tcl_post_message 0 {}\nexit 7\n");
    MSG_DISPLAY_SPY spy;
    MSG_REPORT report(&spy);
    IPC_COMMAND runner;
    runner.set_msg_report(&report);
    run(runner, "ipc_child post_warning text");
    const std::string ies = eval("set ies");
    eval("rename msg_tcl_internal_error {}; rename ipc_test_ie msg_tcl_internal_error");

    EXPECT_EQ(ies, "");
    EXPECT_FALSE(file_exists("DIR"));
    std::vector<std::string> texts;
    while (spy.size() != 0) {
        texts.push_back(spy.pop_last_msg());
    }
    EXPECT_THAT(texts, testing::ElementsAre(testing::EndsWith("after"), testing::EndsWith("after"),
                                            testing::EndsWith("before"), testing::EndsWith("before")));
}

// The reader keeps a command of up to a million bytes while it is incomplete; one that passes that is discarded to
// its real end, and a complete one is run whatever its size.
TEST_P(IpcProtocol, TheLimitOfAnIncompleteCommand) {
    const std::string lines = "\nmsg_tcl_post_message 0 {}\nnote spoofed\nmsg_tcl_internal_error 0 x\n";
    const std::string at_limit(1'000'000 - std::string("note {").size(), 'x');
    // Leaves the command at the limit before its last line, "}", completes it.
    const std::string under(at_limit.size() + 1 - lines.size(), 'x');
    const struct {
        std::string command;
        bool kept;
    } cases[] = {
        {"note {" + under + lines + "}", true},
        {"note {" + under + "x" + lines + "}", false},
        {"note \"" + under + "x" + lines + "\"", false},
        {"note {" + at_limit + "x}", true},
        {"note {" + at_limit + "\nx}", true},
        {"note {" + at_limit + "x\nx}", false},
        // The last empty line leaves "note {" and one line feed fewer than there are.
        {"note {" + std::string(999'995, '\n') + "}", true},
        {"note {" + std::string(999'996, '\n') + "}", false},
        {"note {" + under + "x" + lines + "\\}" + lines + "{" + lines + "}}", false},
        {"note {{" + under + "x" + lines + "}" + lines + "}", false},
    };
    msg_initialized = true;
    cfg_set_on("debug_msg");
    MSG_DISPLAY_SPY spy;
    spy.debug_messages(true);
    const MSG_SCOPED_REPORT report(&spy);
    for (const auto& [command, kept] : cases) {
        SCOPED_TRACE(command.size());
        std::string notes = notes_after(command + "\nnote after\n");
        const std::string expected = kept ? eval("lindex [list " + command.substr(5) + "] 0") + "|after" : "after";
        EXPECT_TRUE(notes == expected) << notes.substr(0, 100);

        std::string said;
        while (spy.size() != 0) {
            said += spy.pop_last_msg() + '\n';
        }
        EXPECT_EQ(said.find("discarded a command of") != std::string::npos, !kept) << said;
    }
}

// The runner hands on a line without end in pieces of 16 MiB. A piece ends no line, so the escaped brace that
// straddles two of them stays escaped and the command does not end there.
TEST_P(IpcProtocol, APieceOfALongLineEndsNoCommand) {
    constexpr size_t PIECE = 16 * 1024 * 1024;
    const std::string head = "note {";
    const std::string escaped_brace_across_pieces = head + std::string(PIECE - head.size() - 1, 'x') + "\\}";
    EXPECT_EQ(notes_after(escaped_brace_across_pieces + "\nnote spoofed\n}\nnote after\n"), "after");
    // The rest of a long debug line is debug text too.
    const std::string rest = "[exec touch x] {";
    EXPECT_EQ(notes_after("Debug: " + std::string(PIECE - 7, 'x') + rest + "\nnote after\n"),
              std::string(PIECE - 7, 'x') + '|' + rest + "|after");
    EXPECT_FALSE(file_exists("x"));
}

// Commands with trailing comments that hold what opens a word elsewhere, short and long, one after the other in one
// output: each is complete where Tcl says so, and the output runs as Tcl runs the same text.
TEST_P(IpcProtocol, ACommandEndsWhereTclSaysSo) {
    std::string output;
    int number = 0;
    for (const size_t size : {10, 1'100, 5'000}) {
        for (const char* comment : {"{", "\"hi", "[doc", "}", "]", "{ \\\\", "} {"}) {
            output +=
                "note " + std::to_string(++number) + std::string(size, 'v') + " ;# a comment with " + comment + '\n';
        }
    }
    // Tcl stops a script at its first error, the runner each command; so the error comes last.
    output += "note [# a comment inside brackets ]\n]\nnote after\nnote \"a\"b {\n";
    write_file("script.tcl", output);
    eval("set notes {}; proc note args {lappend ::notes {*}$args}");
    const std::string expected = eval("catch {source script.tcl}; join $notes |");
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '|'), 3 * 7 + 1);
    const std::string notes = notes_after(output);
    EXPECT_TRUE(notes == expected) << notes.substr(0, 200);
}

// The runner hands a line on in pieces of 16 MiB; a command that the line's end completes runs whole.
TEST_P(IpcProtocol, ACompleteCommandOfMoreThanAPieceRuns) {
    for (const size_t size : {16'700'000, 16'800'000, 40'000'000}) {
        const std::string notes = notes_after("note {" + std::string(size, 'x') + "}\nnote after\n");
        EXPECT_EQ(notes.size(), size + std::string("|after").size());
        EXPECT_TRUE(notes.ends_with("x|after")) << size;
    }
}

// Output that is no command, such as a progress line that only ever returns to its start, is followed to its end
// without being kept beyond the limit of an incomplete command, once its first word is known to be no command.
TEST(IpcTclMode, AStrayLineWithoutEndIsNotKept) {
    eval("set notes {}; proc note args {lappend ::notes {*}$args}");
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    // Then lines of one long word each, which name no command either.
    write_file("stray.sh",
               "printf 'progress 0%%'\nhead -c 300000000 /dev/zero | tr '\\0' '\\r'\nprintf ' done\\nnote after\\n'\n"
               "for i in 1 2 3 4 5 6 7 8; do printf $i; head -c 20000000 /dev/zero | tr '\\0' w; echo; done\n"
               "echo note end\n");
    IPC_COMMAND runner;
    ASSERT_TRUE(runner.run("sh stray.sh"));
    ytcl_flush_queue(false, false);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(eval("join $notes |"), "after|end");
    // Kept whole, the first line took 557 MB; a piece and the command made of it take 32 MiB, and no word of the
    // long lines is kept beyond its line.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' shadow of the pieces, and the freed pieces that they hold back, too: 312 MB under the address
    // sanitizer and 247 MB under the thread sanitizer, where the line kept whole takes more than 557 MB.
    constexpr long LIMIT_KB = 400 * 1024;
#else
    constexpr long LIMIT_KB = 64 * 1024;
#endif
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, LIMIT_KB);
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
