#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/wait_until.h"
#include "trelk/nuk/thr/tests/thr_expectations.h"
#include "trelk/nuk/thr/thr_command_line.h"
#include "trelk/nuk/thr/thr_interprocess.h"
#include "trelk/nuk/thr/thr_process_result.h"

using namespace brenvox_testing;
using testing::HasSubstr;

namespace {

using WORDS = std::vector<std::string>;

std::string shell(const std::string& script) {
    return "sh -c " + thr_quote_argument(script);
}

std::string read_all(THR_PIPE_HANDLE pipe) {
    std::string text;
    char buffer[65536];
    for (uint32_t count = 0; thr_process_read(pipe, buffer, sizeof buffer, &count) == 0;) {
        text.append(buffer, count);
    }
    return text;
}

// A child with pipes on its input and on its joined output.
struct PIPED_CHILD {
    explicit PIPED_CHILD(const std::string& command, const char* directory = nullptr)
        : process(
              thr_process_create_and_save_job2(command.c_str(), directory, &out, &out, &in, nullptr, &job).value()) {}

    ~PIPED_CHILD() {
        thr_process_terminate_job(job, 0);
        thr_process_close_handle(job);
        thr_process_close_handle(process);
        thr_process_close_pipe(in);
        thr_process_close_pipe(out);
    }

    int wait() const {
        THR_PROCESS_EXIT_CODE code;
        EXPECT_EQ(thr_process_wait(process, &code, false), static_cast<intptr_t>(process));
        EXPECT_EQ(code.status, code.exit_code);
        return code.exit_code;
    }

    int read_number() const {
        std::string line;
        for (char character; thr_process_read(out, &character, 1, nullptr) == 0 && character != '\n';) {
            line += character;
        }
        return std::stoi(line);
    }

    THR_PIPE_HANDLE in = 0;
    THR_PIPE_HANDLE out = 0;
    THR_JOB_HANDLE job = 0;
    THR_PROCESS_HANDLE process;
};

// A shell with a grandchild and an orphan, which lists the ids of all three in a file.
const std::string FAMILY = shell("(sleep 100 & echo $! >ids); sleep 100 & echo $! $$ >>ids; mv ids family; wait");
// The same, whose orphan also drops its environment, as `env -i` and sudo do.
const std::string BARE_FAMILY =
    shell("(env -i sleep 100 & echo $! >ids); sleep 100 & echo $! $$ >>ids; mv ids family; wait");

// Both again, with members that leave the session, as daemons do.
const std::string SESSION_FAMILY =
    shell("(setsid sleep 100 & echo $! >ids); setsid sleep 100 & echo $! $$ >>ids; mv ids family; wait");
const std::string BARE_SESSION_FAMILY =
    shell("(setsid env -i sleep 100 & echo $! >ids); setsid sleep 100 & echo $! $$ >>ids; mv ids family; wait");
const std::string FAMILIES[] = {FAMILY, BARE_FAMILY, SESSION_FAMILY, BARE_SESSION_FAMILY};

std::vector<int> wait_for_family() {
    EXPECT_TRUE(wait_until([] { return file_exists("family"); }));
    std::istringstream text(read_file("family"));
    std::remove("family");
    const std::vector<int> ids(std::istream_iterator<int>(text), {});
    EXPECT_EQ(std::ranges::count_if(ids, thr_is_pid_active), 3);
    return ids;
}

bool all_end(const std::vector<int>& ids) {
    return wait_until([&] { return std::ranges::none_of(ids, thr_is_pid_active); });
}

TEST(ThrCommandLine, Splitting) {
    const std::pair<const char*, WORDS> cases[] = {
        {" \t", {}},
        {"a  \"b c\"\td\"e f\"", {"a", "b c", "de f"}},
        {R"(a\\b c\)", {R"(a\\b)", R"(c\)"}},
        {R"(a\\\"b a\\"b c")", {R"(a\"b)", R"(a\b c)"}},
        {R"("" "a""b" "open end)", {"", "a\"b", "open end"}},
    };
    for (const auto& [line, words] : cases) {
        EXPECT_EQ(thr_split_command_line(line), words) << line;
    }
}

TEST(ThrProcess, QuotedArgumentsArriveUnchanged) {
    std::string command = "python3 -c " + thr_quote_argument("import sys; print(*sys.argv[1:], sep='|', end='|')");
    std::string expected;
    for (const std::string argument : {"", "a b", "\"", "\"\"", ";", "$x", "a\\", "a b\\", "\\\\\"", "'*'", "a\nb"}) {
        command += ' ' + thr_quote_argument(argument);
        expected += argument + '|';
    }
    EXPECT_EQ(read_all(PIPED_CHILD(command).out), expected);
}

TEST(ThrProcess, AFailedStartNamesCommandDirectoryAndReason) {
    THR_SYS_FUNC_STAT_STRUCT status;
    THR_PIPE_HANDLE out = 0;
    const auto failure = [&](const char* command, const char* directory) {
        return thr_process_create2(command, directory, &out, nullptr, nullptr, &status).error().message().to_string();
    };
    write_file("plain", "");
    EXPECT_EQ(failure("missing 1", ""),
              "Failed to run command \"missing 1\" from \".\": No such file or directory [error 0x2]");
    EXPECT_THAT(failure("true", "nowhere"), HasSubstr("from \"nowhere\": No such file"));
    EXPECT_THAT(failure("./plain", nullptr), HasSubstr("[error 0xD]"));
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(run_forked([] { thr_process_create("", nullptr, nullptr, nullptr, nullptr, nullptr); }).err,
              "CreateProcess failed: No such file or directory\n");
}

TEST(ThrProcess, APipeThatCannotBeMadeFailsTheStart) {
    const CHILD_RESULT result = run_forked([] {
        closefrom(3);
        const rlimit room_for_one_pipe{6, 6};
        setrlimit(RLIMIT_NOFILE, &room_for_one_pipe);
        THR_PIPE_HANDLE out = 0;
        THR_PIPE_HANDLE in = 0;
        const bool failed = thr_process_create("true", nullptr, &out, nullptr, &in, nullptr) == 0;
        const bool left_nothing = out == 0 && in == 0 && fcntl(3, F_GETFD) < 0 && fcntl(4, F_GETFD) < 0;
        _exit(failed && left_nothing ? 0 : 1);
    });
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(result.err, HasSubstr("Too many open files"));
}

TEST(ThrProcess, ARelativeProgramIsResolvedBeforeTheDirectoryChanges) {
    write_file("tool", "#!/bin/sh\nls\n");
    write_file("elsewhere/only-here", "");
    ASSERT_EQ(thr_system("chmod +x tool"), 0);
    EXPECT_EQ(read_all(PIPED_CHILD("./tool", "elsewhere").out), "only-here\n");
}

TEST(ThrProcess, OutputAndErrorOnOnePipeOrTwo) {
    const std::string command = shell("echo out; echo error >&2");
    EXPECT_EQ(read_all(PIPED_CHILD(command).out), "out\nerror\n");

    THR_PIPE_HANDLE out = 0;
    THR_PIPE_HANDLE error = 0;
    thr_process_wait(thr_process_create(command.c_str(), nullptr, &out, &error, nullptr, nullptr), nullptr, false);
    EXPECT_EQ(read_all(out), "out\n");
    EXPECT_EQ(read_all(error), "error\n");
    thr_process_close_pipe(out);
    thr_process_close_pipe(error);
}

// As exec and system() do: a child keeps the signals that its starter ignores, as nohup relies on, and gets the default
// for those that its starter handles.
TEST(ThrProcess, AChildInheritsIgnoredSignalsButNeitherHandlersNorDescriptors) {
    ASSERT_EQ(dup2(STDERR_FILENO, 50), 50);
    EXPECT_EQ(thr_run("test -e /proc/self/fd/50"), 1);
    close(50);
    const CHILD_RESULT result = run_forked([] {
        signal(SIGINT, SIG_IGN);
        signal(SIGTERM, [](int) {});
        const char* const command = "grep -E \"^Sig(Ign|Cgt)\" /proc/self/status";
        thr_process_wait(thr_process_create(command, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr, false);
        std::fflush(stdout);
        std::system(command);
        std::printf("%d %d\n", PIPED_CHILD(shell("kill -INT $$; exit 3")).wait(),
                    PIPED_CHILD(shell("kill -TERM $$; exit 3")).wait());
        signal(SIGCHLD, SIG_IGN);  // which would have the kernel reap children unseen
        std::printf("%d\n", PIPED_CHILD(shell("exit 4")).wait());
    });
    std::istringstream lines(result.out);
    std::string ours[2];
    std::string reference[2];
    std::getline(lines, ours[0]) && std::getline(lines, ours[1]);
    std::getline(lines, reference[0]) && std::getline(lines, reference[1]);
    EXPECT_EQ(ours[0], reference[0]);
    EXPECT_EQ(ours[1], reference[1]);
    EXPECT_EQ(std::stoull(ours[0].substr(ours[0].find('\t') + 1), nullptr, 16) & (1U << (SIGINT - 1)),
              1U << (SIGINT - 1));
    std::string codes;
    std::getline(lines, codes);
    EXPECT_EQ(codes, "3 " + std::to_string(128 + SIGTERM));
    std::getline(lines, codes);
    EXPECT_EQ(codes, "4");
}

TEST(ThrProcess, MuchDataPassesThroughPipes) {
    std::string data(20'000'000, '\0');  // NOLINT(bugprone-string-constructor): the large size is the point
    std::ranges::generate(data, [next = 0]() mutable { return static_cast<char>(next++ % 251); });
    PIPED_CHILD cat("cat");
    const std::jthread writer([&] {
        uint32_t written = 0;
        EXPECT_EQ(thr_process_write(cat.in, data.data(), static_cast<uint32_t>(data.size()), &written), 0);
        EXPECT_EQ(written, data.size());
        thr_process_close_pipe(std::exchange(cat.in, 0));
    });
    EXPECT_TRUE(read_all(cat.out) == data);
}

TEST(ThrProcess, PeekWaitAndTheEndOfPipes) {
    const PIPED_CHILD child(shell("read line; echo $line; exit 3"));
    int32_t available = -1;
    EXPECT_EQ(thr_process_peek(child.out, &available), 0);
    EXPECT_EQ(available, 0);
    EXPECT_EQ(thr_process_wait(child.process, nullptr, true), 0);

    ASSERT_EQ(thr_process_write(child.in, "5\n", 2, nullptr), 0);
    EXPECT_EQ(child.wait(), 3);
    EXPECT_EQ(thr_process_wait(child.process, nullptr, true), -1);
    EXPECT_EQ(thr_process_peek(child.out, &available), 0);
    EXPECT_EQ(available, 1);
    EXPECT_EQ(child.read_number(), 5);
    EXPECT_EQ(thr_process_peek(child.out, &available), EPIPE);
    EXPECT_EQ(available, 0);
    EXPECT_EQ(thr_process_write(child.in, "x", 1, nullptr), EPIPE);
}

TEST(ThrProcess, RunAndSystemGiveExitCodes) {
    EXPECT_EQ(thr_run(shell("head -c 1000000 /dev/zero && exit 4").c_str()), 4);
    EXPECT_EQ(thr_run("no-such-program"), -1);
    EXPECT_EQ(thr_system("exit 5"), 5);
    EXPECT_EQ(thr_system("kill -9 $$"), 137);
}

TEST(ThrProcess, StartsLeaveNoZombieOrDescriptor) {
    const WORDS descriptors = list_directory("/proc/self/fd");
    {
        const PIPED_CHILD abandoned("cat");
        const int id = thr_process_get_id(abandoned.process);
        thr_process_close_handle(abandoned.job);
        thr_process_close_handle(abandoned.process);
        kill(id, SIGKILL);
        ASSERT_TRUE(all_end({id}));
    }
    for (int round = 0; round < 100; ++round) {
        EXPECT_EQ(PIPED_CHILD("true").wait(), 0);
        EXPECT_EQ(thr_process_terminate(PIPED_CHILD("cat").process, 1), 0);
    }
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(list_directory("/proc/self/fd"), descriptors);
    EXPECT_EQ(thr_process_terminate(0, 1), -1);
}

TEST(ThrProcess, KnowsItsOwnProgram) {
    EXPECT_EQ(thr_get_executable_path(), staged_file("nuk_thr_test"));
}

// In a new copy of the program: only a privileged process may raise its priority again.
TEST(ThrProcess, LowerPriorityReachesEveryThread) {
    if (ran_in_fresh_process()) {
        return;
    }
    std::jthread([] { EXPECT_EQ(thr_process_lower_priority(), 0); }).join();
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), 19);
}

// A program that tells how its own children end, as wait() reports them: it double-forks a daemon that exits with 7,
// then starts a helper that exits with 3, later, and waits for any child.
const std::string DAEMON_AND_HELPER = "python3 -c " + thr_quote_argument(R"(import os, time
if os.fork() == 0:
    if os.fork() == 0:
        time.sleep(0.2)
        os._exit(7)
    os._exit(0)
os.wait()
if os.fork() == 0:
    time.sleep(0.6)
    os._exit(3)
print(os.WEXITSTATUS(os.wait()[1]), flush=True)
)");

// Starts ten commands in the background through system(), as a program does, waits until they have ended, and counts
// the children it is left with.
const std::string BACKGROUND_COMMANDS = "python3 -c " + thr_quote_argument(R"(import os, time
for _ in range(10):
    os.system("sleep 0.1 &")
time.sleep(1)
print(len(open("/proc/self/task/%d/children" % os.getpid()).read().split()), flush=True)
)");

// Starts a daemon that lives for a while, prints its id, and waits until it has no child left.
const std::string WAITS_FOR_ITS_CHILDREN = "python3 -c " + thr_quote_argument(R"(import os, time
reader, writer = os.pipe()
if os.fork() == 0:
    if os.fork() == 0:
        os.write(writer, b"%d" % os.getpid())
        time.sleep(30)
    os._exit(0)
os.close(writer)
print(os.read(reader, 20).decode(), flush=True)
try:
    while True:
        os.wait()
except ChildProcessError:
    pass
)");

// A child's own processes behave as when a shell starts it: wait() gives only its own children, and the orphans of
// its descendants are neither its zombies nor its to wait for.
TEST(ThrJob, AChildsProcessesBehaveAsUnderAShell) {
    for (const std::string& command : {DAEMON_AND_HELPER, BACKGROUND_COMMANDS}) {
        SCOPED_TRACE(command);
        const std::string reference = output_of({"sh", "-c", command});
        EXPECT_EQ(read_all(PIPED_CHILD(command).out), reference);
    }
    EXPECT_EQ(output_of({"sh", "-c", DAEMON_AND_HELPER}), "3\n");
    EXPECT_EQ(output_of({"sh", "-c", BACKGROUND_COMMANDS}), "0\n");

    const PIPED_CHILD child(WAITS_FOR_ITS_CHILDREN);
    const int daemon = child.read_number();
    EXPECT_EQ(child.wait(), 0);
    EXPECT_TRUE(thr_is_pid_active(daemon)) << "the child waited for the daemon";
    kill(daemon, SIGKILL);
}

// A job ends with all its descendants, whatever session, group or environment they took, and with nothing else: not
// with processes that carry what an earlier design marked members with.
TEST(ThrJob, EndingAJobKillsAllDescendantsAndNobodyElse) {
    std::vector<std::string> marks;
    for (int serial = 1; serial <= 500; ++serial) {
        marks.push_back("BRENVOX_JOB=" + std::to_string(getpid()) + '.' + std::to_string(serial));
    }
    CHILD_PROCESS outsider([&] {
        std::vector<char*> environment;
        for (std::string& mark : marks) {
            environment.push_back(mark.data());
        }
        environment.push_back(nullptr);
        const char* const arguments[] = {"sleep", "100", nullptr};
        execve("/bin/sleep", const_cast<char* const*>(arguments), environment.data());
    });
    for (const std::string& family_command : FAMILIES) {
        SCOPED_TRACE(family_command);
        const PIPED_CHILD child(family_command);
        const std::vector<int> family = wait_for_family();
        const THR_JOB_HANDLE job = thr_process_open_job(thr_process_get_id(child.process));
        EXPECT_EQ(thr_process_terminate_job(job, 9), 0);
        thr_process_close_handle(job);
        EXPECT_EQ(child.wait(), 9);
        EXPECT_TRUE(all_end(family));
    }
    EXPECT_TRUE(outsider.is_running());
}

// Should the process that holds a job be killed from outside, waits and ends fail at once instead of waiting for ever,
// and the child runs on, as an orphan of any other killed parent does.
TEST(ThrJob, AJobWhoseHolderIsKilledFailsCleanly) {
    const PIPED_CHILD child("sleep 100");
    const int id = thr_process_get_id(child.process);
    const auto facts = read_file("/proc/" + std::to_string(id) + "/stat");
    const int holder = std::stoi(facts.substr(facts.rfind(')') + 4));
    ASSERT_NE(holder, getpid());
    ASSERT_EQ(kill(holder, SIGKILL), 0);
    EXPECT_EQ(thr_process_wait(child.process, nullptr, false), -1);
    EXPECT_EQ(thr_process_terminate_job(child.job, 1), ESRCH);
    EXPECT_TRUE(thr_is_pid_active(id));
    kill(id, SIGKILL);
}

TEST(ThrJob, AStarterInsideAJob) {
    const struct {
        std::string ended_job;
        int exit_code;
        bool bystander_survives;
    } cases[] = {{"child", 17, true}, {"own", 7, false}, {"outer", 3, false}};

    for (const std::string& family_command : FAMILIES) {
        for (const auto& [ended_job, exit_code, bystander_survives] : cases) {
            SCOPED_TRACE(ended_job + " of " + family_command);
            const PIPED_CHILD starter("thr_job_probe " + ended_job + ' ' + thr_quote_argument(family_command));
            const int bystander = starter.read_number();
            const std::vector<int> family = wait_for_family();
            EXPECT_EQ(ended_job == "outer" ? thr_process_terminate_job(starter.job, 3)
                                           : thr_process_write(starter.in, "\n", 1, nullptr),
                      0);
            EXPECT_EQ(starter.wait(), exit_code);
            EXPECT_TRUE(all_end(family));
            EXPECT_TRUE(bystander_survives ? thr_is_pid_active(bystander) : all_end({bystander}));
        }
    }
}

TEST(ThrJob, LeadingAProcessGroupIsNotAJob) {
    EXPECT_EQ(run_child({staged_file("thr_job_probe")}).out, "no job\n");
}

// The reaper's own edges: many jobs in turn under a low descriptor limit, members that ignore SIGTERM or fork while
// the job ends, and a runner that exits on another thread while a job runs.
TEST(ThrJob, ThousandsOfJobsInTurnUnderALowDescriptorLimit) {
    const auto round = [](int) {
        const bool ran = thr_run("true") == 0;
        PIPED_CHILD piped("cat");
        return ran && thr_process_terminate_job(piped.job, 5) == 0 && piped.wait() == 5;
    };
    // Every reaper is reaped, and no descriptor is left over.
    EXPECT_EQ(rounds_under_few_descriptors(
                  1000, round,
                  [] { return "'" + read_file("/proc/self/task/" + std::to_string(getpid()) + "/children") + "'"; }),
              "0 0 ''");
}

TEST(ThrJob, EndingAJobReachesMembersThatIgnoreTermOrForkMeanwhile) {
    const std::string commands[] = {
        shell("trap '' TERM; (trap '' TERM; sleep 100 & echo $! >ids; wait) & sleep 0.1; echo $! $$ >>ids; "
              "echo 0 >>ids; mv ids family; wait"),
        // Forks for as long as it lives, each new process a member too.
        shell("(while true; do sleep 100 & done) & echo $! $$ >ids; echo 0 >>ids; mv ids family; wait"),
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const PIPED_CHILD child(command);
        EXPECT_TRUE(wait_until([] { return file_exists("family"); }));
        std::istringstream text(read_file("family"));
        std::remove("family");
        std::vector<int> family(std::istream_iterator<int>(text), {});
        std::erase(family, 0);
        const auto facts = read_file("/proc/" + std::to_string(thr_process_get_id(child.process)) + "/stat");
        const std::string reaper = std::to_string(std::stoi(facts.substr(facts.rfind(')') + 4)));
        EXPECT_EQ(thr_process_terminate_job(child.job, 6), 0);
        EXPECT_EQ(child.wait(), 6);
        EXPECT_TRUE(all_end(family));
        // Nothing of the job is left, not even what was forked while it ended.
        EXPECT_EQ(read_file("/proc/" + reaper + "/task/" + reaper + "/children"), "");
    }
}

TEST(ThrJob, ARunnerThatExitsOnAnotherThreadWhileAJobRunsEndsAtOnce) {
    const CHILD_RESULT result = run_forked(
        [] {
            THR_PIPE_HANDLE out = 0;
            const THR_PROCESS_HANDLE child =
                thr_process_create(shell("echo $$; exec sleep 100").c_str(), nullptr, &out, nullptr, nullptr, nullptr);
            std::string id;
            for (char character; thr_process_read(out, &character, 1, nullptr) == 0 && character != '\n';) {
                id += character;
            }
            std::printf("%s\n", id.c_str());
            std::fflush(stdout);
            std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                std::exit(4);
            }).detach();
            thr_process_wait(child, nullptr, false);
            std::_Exit(1);
        },
        {.time_limit = std::chrono::seconds(20)});
    EXPECT_EQ(result.exit_code, 4);
    EXPECT_FALSE(result.timed_out);
    // The child runs on, as a job's processes do when the one that held the job ends.
    const int id = std::stoi(result.out);
    EXPECT_TRUE(thr_is_pid_active(id));
    kill(id, SIGKILL);
}

// A copy of the starter made by fork() alone holds the descriptors of the starter's jobs, as it holds every other. It
// must neither keep a job's reaper after the starter has let it go, nor take the job from the starter by closing its
// own copies of the handles.
TEST(ThrJob, AForkedCopyOfTheStarterNeitherKeepsNorEndsItsJobs) {
    PIPED_CHILD child("cat");
    const auto facts = read_file("/proc/" + std::to_string(thr_process_get_id(child.process)) + "/stat");
    const int reaper = std::stoi(facts.substr(facts.rfind(')') + 4));
    const CHILD_PROCESS holding_copy([] { pause(); });
    const CHILD_PROCESS closing_copy([&] {
        thr_process_close_handle(child.job);
        thr_process_close_handle(child.process);
        std::puts("closed");
        std::fflush(stdout);
        pause();
    });
    ASSERT_TRUE(closing_copy.wait_for_output("closed"));
    EXPECT_EQ(thr_process_terminate_job(child.job, 4), 0);
    EXPECT_EQ(child.wait(), 4);
    thr_process_close_handle(std::exchange(child.job, 0));
    EXPECT_FALSE(thr_is_pid_active(reaper)) << "the copy keeps the reaper";
}

}  // namespace
