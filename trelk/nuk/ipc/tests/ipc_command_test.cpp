#include "trelk/nuk/ipc/ipc_command.h"

#include <gmock/gmock.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <future>
#include <list>
#include <sstream>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "testing/wait_until.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/msg/display/msg_display_spy.h"
#include "trelk/nuk/msg/report/msg_scoped_report.h"
#include "trelk/nuk/thr/thr_command_line.h"
#include "trelk/nuk/thr/thr_named_pipe.h"

namespace {

using namespace brenvox_testing;
using testing::ElementsAre;
using testing::HasSubstr;

class RECORDER : public IPC_COMMAND {
public:
    std::vector<std::string> lines;
    bool stop_after_a_line = false;

private:
    void process_line(const std::string& line) override { lines.push_back(line); }
    bool is_stopped() override { return stop_after_a_line && !lines.empty(); }
};

// Three shells deep; each level notes its process id.
constexpr const char* TREE =
    "echo $$ >>ids; sh -c 'echo $$ >>ids; sleep 100 & echo $! >>ids; touch ready; wait' & wait";

// Two members leave the session, one of them also its parent and its environment; each level notes its id.
constexpr const char* SESSION_TREE =
    "echo $$ >>ids; (setsid env -i sh -c 'echo $$ >>ids; exec sleep 100' &); "
    "setsid sh -c 'echo $$ >>ids; exec sleep 100' & touch ready; wait";

// Both trees have three members.
bool tree_is_ready() {
    return file_exists("ready") && std::ranges::count(read_file("ids"), '\n') == 3;
}

bool tree_is_gone() {
    std::istringstream ids(read_file("ids"));
    for (std::string id; ids >> id;) {
        // Whether an orphan is reaped is up to the machine's first process.
        if (const std::string state = run_child({"ps", "-o", "state=", id}).out; !state.empty() && state[0] != 'Z') {
            return false;
        }
    }
    return true;
}

TEST(IpcCommand, ReportsHowEachKindOfChildEnds) {
    const struct {
        const char* command;
        const char* directory;
        bool named_pipe;
        int exit_code;
        IPC_COMMAND::STATUS status;
        const char* error;
    } cases[] = {
        {"sh -c \"exit 3\"", "", false, 3, IPC_COMMAND::FINISHED, ""},
        {"sh -c \"kill -KILL $$\"", "", false, 128 + SIGKILL, IPC_COMMAND::FINISHED, ""},
        {"no-such-program", "", false, -1, IPC_COMMAND::FAILED, "no-such-program"},
        {"true", "no/such/directory", false, -1, IPC_COMMAND::FAILED, "true"},
        {"sh -c \"exec sleep 100 >&- 2>&-\"", "", false, 1, IPC_COMMAND::FINISHED, "Cannot connect with sh ("},
        {"sh -c \"echo; exec sleep 100 >&- 2>&-\"", "", false, 1, IPC_COMMAND::FINISHED,
         "broken but process still running"},
        {"true", "", true, 0, IPC_COMMAND::FAILED, "Failed to open pipe"},
    };
    for (const auto& [command, directory, named_pipe, exit_code, status, error] : cases) {
        SCOPED_TRACE(command);
        MSG_DISPLAY_SPY spy;
        const MSG_SCOPED_REPORT report(&spy);
        RECORDER runner;
        THR_PROCESS_EXIT_CODE exit;
        EXPECT_EQ(runner.run(command, directory, false, &exit, "", named_pipe), *error == '\0');
        EXPECT_EQ(std::pair(exit.status, exit.exit_code), std::pair(exit_code, exit_code));
        EXPECT_EQ(runner.get_process_status(0), status);
        std::string posted;
        while (spy.size() != 0) {
            posted += spy.pop_last_msg();
        }
        EXPECT_THAT(posted, HasSubstr(error));
        EXPECT_FALSE(runner.terminate(0));
        EXPECT_EQ(runner.write_to_stdin("x", 1), 0U);
    }
}

TEST(IpcCommand, CutsLinesAlikeWhateverTheChunks) {
    for (const int size : {0, 1, 4}) {
        cfg_set_int_value("ipc_buffer_size", size);
        RECORDER runner;
        ASSERT_TRUE(runner.run(R"(printf 'abc\r\n\na\rb\n' >&2; printf "$PWD")", "/", true));
        EXPECT_THAT(runner.lines, ElementsAre("abc", "", "a\rb", "/"));
        EXPECT_INTERNAL_ERROR(runner.run("true"), "strictly single-use");
    }
}

TEST(IpcCommand, LeaksNoDescriptor) {
    RECORDER().run("true");
    const size_t before = list_directory("/proc/self/fd").size();
    for (int i = 0; i < 100; ++i) {
        RECORDER().run("echo");
    }
    EXPECT_EQ(list_directory("/proc/self/fd").size(), before);
}

// Turns the system switch on while it lives; then the runners of the tests that follow read their children again.
class SYSTEM_SWITCH {
public:
    SYSTEM_SWITCH() { cfg_set_on("ipc_use_system"); }
    ~SYSTEM_SWITCH() { cfg_set_value("ipc_use_system", m_before); }
    SYSTEM_SWITCH(const SYSTEM_SWITCH&) = delete;
    SYSTEM_SWITCH& operator=(const SYSTEM_SWITCH&) = delete;

private:
    std::string m_before = cfg_get_value("ipc_use_system");
};

TEST(IpcCommand, TheSystemSwitchRunsAShellAndReadsNothing) {
    const SYSTEM_SWITCH on;
    RECORDER runner;
    THR_PROCESS_EXIT_CODE exit;
    EXPECT_TRUE(runner.run("echo; code=4; exit $code", "", true, &exit));
    EXPECT_EQ(exit.exit_code, 4);
    EXPECT_THAT(runner.lines, ElementsAre());
}

// A line of quoted words, not meant for a shell, runs the same words through the shell of the switch.
TEST(IpcCommand, TheSystemSwitchRunsNothingThatAQuotedWordHolds) {
    const SYSTEM_SWITCH on;
    RECORDER runner;
    THR_PROCESS_EXIT_CODE exit;
    EXPECT_TRUE(runner.run("touch " + thr_quote_argument("report$(id -u > made_by_shell).txt"), "", false, &exit));
    EXPECT_EQ(exit.exit_code, 0);
    EXPECT_TRUE(file_exists("report$(id -u > made_by_shell).txt"));
    EXPECT_FALSE(file_exists("made_by_shell"));
}

TEST(IpcCommand, AStopRequestEndsTheChildAndSucceeds) {
    RECORDER runner;
    runner.stop_after_a_line = true;
    EXPECT_TRUE(runner.run("echo $$ >ids; echo; exec sleep 1000", "", true));
    EXPECT_TRUE(tree_is_gone());
}

TEST(IpcCommand, OtherThreadsWriteToTheChild) {
    RECORDER echo;
    auto echoed = std::async(std::launch::async, [&] { return echo.run("head -n 1"); });
    ASSERT_EQ(echo.get_process_status(0), IPC_COMMAND::RUNNING);
    EXPECT_EQ(echo.write_to_stdin("hello\n", 6), 6U);
    EXPECT_TRUE(echoed.get());
    EXPECT_THAT(echo.lines, ElementsAre("hello", ""));

    // A child that no longer reads: the write fails, and this process gets no SIGPIPE.
    RECORDER deaf;
    auto deaf_ran =
        std::async(std::launch::async, [&] { return deaf.run("exec <&-; touch closed; exec sleep 100", "", true); });
    // The child may close its input before the runner has taken it over: only a running child is the runner's.
    ASSERT_EQ(deaf.get_process_status(0), IPC_COMMAND::RUNNING);
    ASSERT_TRUE(wait_until([] { return file_exists("closed"); }));
    EXPECT_EQ(deaf.write_to_stdin("lost\n", 5), 0U);
    EXPECT_TRUE(deaf.terminate(0));
    EXPECT_TRUE(deaf_ran.get());

    for (const bool use_shell : {false, true}) {
        RECORDER piped;
        output_of({"ln", "-sf", staged_file("ipc_child"), "with blank"});
        auto ran = std::async(std::launch::async,
                              [&] { return piped.run("\"./with blank\" last", "", use_shell, nullptr, "", true); });
        ASSERT_EQ(piped.get_process_status(0), IPC_COMMAND::RUNNING);
        EXPECT_TRUE(piped.send_through_pipe("first"));
        EXPECT_TRUE(ran.get());
        EXPECT_EQ(piped.lines.back(), "first last");
    }
}

// Another user who binds every name that the runner's pipe could take, as abstract local sockets (where pipes once
// lived), keeps no child from starting with its pipe.
TEST(IpcCommand, AnotherUsersSocketsKeepNoPipeFromTheChild) {
    ASSERT_EQ(geteuid(), 0u) << "needs to become another user";
    CHILD_PROCESS stranger([] {
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            return;
        }
        for (int number = 0; number < 255; ++number) {
            for (const char* role : {"claim", "out", "in"}) {
                const std::string name = "brenvox.pipe.0." + std::string(role) + ":zpipe" + std::to_string(number);
                sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
                name.copy(address.sun_path + 1, sizeof address.sun_path - 2);
                const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
                for (const int type : {SOCK_DGRAM, SOCK_STREAM}) {
                    ::bind(::socket(AF_UNIX, type, 0), reinterpret_cast<const sockaddr*>(&address), size);
                }
            }
        }
        std::puts("squatting");
        std::fflush(stdout);
        pause();
    });
    ASSERT_TRUE(stranger.wait_for_output("squatting"));
    output_of({"ln", "-sf", staged_file("ipc_child"), "child"});
    RECORDER piped;
    auto ran = std::async(std::launch::async, [&] { return piped.run("./child last", "", false, nullptr, "", true); });
    ASSERT_EQ(piped.get_process_status(0), IPC_COMMAND::RUNNING);
    EXPECT_TRUE(piped.send_through_pipe("first"));
    EXPECT_TRUE(ran.get());
    EXPECT_EQ(piped.lines.back(), "first last");
}

TEST(IpcCommand, TerminateEndsTheWholeTreeWithTheGivenCode) {
    for (const char* tree : {TREE, SESSION_TREE}) {
        SCOPED_TRACE(tree);
        std::remove("ready");
        std::remove("ids");
        RECORDER runner;
        EXPECT_FALSE(runner.terminate(7));
        THR_PROCESS_EXIT_CODE exit;
        auto ran = std::async(std::launch::async, [&] { return runner.run(tree, "", true, &exit); });
        ASSERT_TRUE(wait_until(tree_is_ready));
        ASSERT_EQ(runner.get_process_status(0), IPC_COMMAND::RUNNING);
        EXPECT_TRUE(runner.terminate(7));
        ASSERT_EQ(ran.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_TRUE(ran.get());
        EXPECT_EQ(exit.exit_code, 7);
        EXPECT_TRUE(wait_until(tree_is_gone, std::chrono::seconds(10)));
    }
}

// The child's end is its end, whoever else holds its output.
TEST(IpcCommand, AChildThatLeavesABackgroundProcessEndsAtOnce) {
    RECORDER runner;
    THR_PROCESS_EXIT_CODE exit;
    auto ran =
        std::async(std::launch::async, [&] { return runner.run("sleep 30 & echo $!; exit 4", "", true, &exit); });
    const bool is_prompt = ran.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(is_prompt);
    EXPECT_TRUE(ran.get());
    EXPECT_EQ(exit.exit_code, 4);
    EXPECT_EQ(runner.get_process_status(0), IPC_COMMAND::FINISHED);
    ASSERT_EQ(runner.lines.size(), 2U);
    kill(std::stoi(runner.lines[0]), SIGKILL);
}

// A descendant that keeps writing does not keep the run going either: at most a pipe's worth more is read.
TEST(IpcCommand, AChildThatLeavesAWritingProcessEndsAtOnce) {
    RECORDER runner;
    runner.disable_tcl_mode();
    THR_PROCESS_EXIT_CODE exit;
    auto ran = std::async(std::launch::async,
                          [&] { return runner.run("sh -c 'echo $$; exec yes' & sleep 1; exit 4", "", true, &exit); });
    const bool is_prompt = ran.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(is_prompt);
    if (!is_prompt) {
        runner.terminate(0);
    }
    EXPECT_TRUE(ran.get());
    EXPECT_EQ(exit.exit_code, 4);
    ASSERT_FALSE(runner.lines.empty());
    kill(std::stoi(runner.lines[0]), SIGKILL);
}

TEST(IpcCommand, ANestedRunnerEndsItsOwnTreeAndLives) {
    std::remove("ready");
    std::remove("ids");
    RECORDER outer;
    THR_PROCESS_EXIT_CODE exit;
    auto ran = std::async(std::launch::async,
                          [&] { return outer.run("ipc_child end " + thr_quote_argument(TREE), "", false, &exit); });
    ASSERT_TRUE(wait_until(tree_is_ready));
    ASSERT_EQ(outer.get_process_status(0), IPC_COMMAND::RUNNING);
    outer.write_to_stdin("\n", 1);
    EXPECT_TRUE(ran.get());
    EXPECT_EQ(exit.exit_code, 0);
    EXPECT_TRUE(wait_until(tree_is_gone, std::chrono::seconds(10)));
}

// A line without end is passed on in pieces of 16 MiB, not gathered in memory.
TEST(IpcCommand, AnEndlessLineIsPassedOnInPieces) {
    static constexpr size_t PIECE = 16 * 1024 * 1024;
    class SIZE_RECORDER : public IPC_COMMAND {
    public:
        std::vector<std::string> lines;  // "piece" for a full piece, else the text

    private:
        void process_line(const std::string& line) override {
            const bool is_piece = line.size() == PIECE && line.find_first_not_of('x') == std::string::npos;
            lines.push_back(is_piece ? "piece" : line);
        }
    };
    const auto peak_kb = [] {
        const std::string status = read_file("/proc/self/status");
        return std::stol(status.substr(status.find("VmHWM:") + 6));
    };
    const long before_kb = peak_kb();
    SIZE_RECORDER runner;
    runner.disable_tcl_mode();
    const std::string size = std::to_string(18 * PIECE + 10);
    ASSERT_TRUE(runner.run("head -c " + size + " /dev/zero | tr '\\0' x; printf 'end\\r\\nnext\\n'", "", true));
#ifdef __SANITIZE_THREAD__
    constexpr long LIMIT_KB = 128 * 1024;  // the thread sanitizer's shadow of the pieces, too
#else
    constexpr long LIMIT_KB = 64 * 1024;
#endif
    EXPECT_LT(peak_kb() - before_kb, LIMIT_KB) << "of 300 MB in one line";
    std::vector<std::string> expected(18, "piece");
    expected.insert(expected.end(), {"xxxxxxxxxxend", "next", ""});
    EXPECT_EQ(runner.lines, expected);
}

TEST(IpcCommand, AnInterruptEndsTheChildrenAndThenTheProcess) {
    for (const char* tree : {TREE, SESSION_TREE}) {
        for (const int signal_number : {SIGINT, SIGTERM, SIGQUIT}) {
            SCOPED_TRACE(std::string(tree) + ' ' + strsignal(signal_number));
            std::remove("ready");
            std::remove("ids");
            CHILD_PROCESS parent({"env", "--default-signal", staged_file("ipc_child"), "run", tree});
            ASSERT_TRUE(wait_until(tree_is_ready));
            const std::string id = std::to_string(parent.id());
            parent.send_signal(signal_number);
            const CHILD_RESULT result = parent.wait();
            EXPECT_EQ(result.out, "Terminating backend processes...\nExiting (pid==" + id + ")...\n");
            EXPECT_EQ(result.exit_code, 1);
            EXPECT_TRUE(wait_until(tree_is_gone, std::chrono::seconds(10)));
        }
    }
}

// The program's own handler, installed after the libraries were loaded, still comes after the runner's.
TEST(IpcCommand, AnInterruptEndsTheChildrenBeforeTheProgramsOwnHandler) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal_number));
        std::remove("ready");
        std::remove("ids");
        CHILD_PROCESS parent({"env", "--default-signal", staged_file("ipc_child"), "run_own_handler", TREE});
        ASSERT_TRUE(wait_until(tree_is_ready));
        parent.send_signal(signal_number);
        const CHILD_RESULT result = parent.wait();
        EXPECT_EQ(result.out, "Terminating backend processes...\nown handler " + std::to_string(signal_number) + '\n');
        EXPECT_EQ(result.exit_code, 5);
        EXPECT_TRUE(wait_until(tree_is_gone, std::chrono::seconds(10)));
    }
}

// A handler that passes the signal on to the one it replaced, the library's own, runs once.
TEST(IpcCommand, AnInterruptReachesAChainingHandlerOnce) {
    std::remove("ready");
    std::remove("ids");
    CHILD_PROCESS parent({staged_file("ipc_child"), "run_chaining_handler", TREE},
                         {.time_limit = std::chrono::seconds(20)});
    ASSERT_TRUE(wait_until(tree_is_ready));
    parent.send_signal(SIGINT);
    const CHILD_RESULT result = parent.wait();
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.out, "Terminating backend processes...\nchained 2\ndone\n");
    EXPECT_TRUE(wait_until(tree_is_gone, std::chrono::seconds(10)));
}

// As password prompts do: they read from the terminal, not from the standard input.
TEST(IpcCommand, AChildCanUseTheTerminal) {
    write_file("ask.sh",
               "stty -echo </dev/tty; read answer </dev/tty; stty echo </dev/tty; echo \"$answer\" >answer\n");
    for (const char* mode : {"run", "thr_run"}) {
        SCOPED_TRACE(mode);
        std::remove("answer");
        const std::string command = staged_file("ipc_child") + ' ' + mode + " 'sh ask.sh'";
        const CHILD_RESULT result = run_child({"script", "-qec", command, "/dev/null"},
                                              {.input = "secret\n", .time_limit = std::chrono::seconds(20)});
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(read_file("answer"), "secret\n");
    }
}

TEST(IpcCommand, TheChildsInputCanBeClosed) {
    RECORDER early;
    EXPECT_EQ(early.write_to_stdin("x", 1), 0U);
    early.close_stdin();
    EXPECT_TRUE(early.run("cat"));
    EXPECT_THAT(early.lines, ElementsAre(""));

    RECORDER sorter;
    auto sorted = std::async(std::launch::async, [&] { return sorter.run("sort"); });
    ASSERT_EQ(sorter.get_process_status(0), IPC_COMMAND::RUNNING);
    EXPECT_EQ(sorter.write_to_stdin("b\na\n", 4), 4U);
    sorter.close_stdin();
    EXPECT_EQ(sorter.write_to_stdin("c\n", 2), 0U);
    EXPECT_TRUE(sorted.get());
    EXPECT_THAT(sorter.lines, ElementsAre("a", "b", ""));
}

// The orders that the workers got, sorted.
std::vector<std::string> deal(int workers, int partitions) {
    std::list<THR_NAMED_PIPE> pipes;
    std::vector<THR_NAMED_PIPE*> outgoing;
    std::vector<THR_NAMED_PIPE*> incoming;
    std::string script;
    for (int i = 0; i < workers; ++i) {
        outgoing.emplace_back(&pipes.emplace_back())->create();
        incoming.emplace_back(&pipes.emplace_back())->create_r();
        script += staged_file("ipc_child") + " work " + std::to_string(i) + ' ' + outgoing[i]->get_name() + ' ' +
                  incoming[i]->get_name() + " & ";
    }
    RECORDER runner;
    EXPECT_TRUE(runner.run_with_named_pipe(script + "wait", "", true, nullptr, "", false, true, outgoing.data(),
                                           incoming.data(), workers, partitions));
    runner.lines.pop_back();
    std::ranges::sort(runner.lines);
    return runner.lines;
}

TEST(IpcCommand, DealsEachPartitionOnce) {
    EXPECT_THAT(deal(2, 4), ElementsAre("Partition 0 is ready", "Partition 1 is ready", "Partition 2 is ready",
                                        "Partition 3 is ready"));
    EXPECT_THAT(deal(3, 1), ElementsAre("Partition 0 is ready"));
}

}  // namespace
