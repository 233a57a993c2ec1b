#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/full_disk.h"

namespace {

using namespace brenvox_testing;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

const std::string REPORT_FILE = "serv_req_info.txt";

using FatalReport = ::testing::Test;
const std::string BANNER = "*** Below is the stack trace";

CHILD_RESULT fail_with(const std::string& failure, int exit_code = 2) {
    const CHILD_RESULT result = run_child({staged_file("err_fatal_probe"), failure});
    EXPECT_EQ(result.exit_code, exit_code) << result.err;
    return result;
}

std::string query_report(const std::string& expression) {
    std::string answer = output_of({"xmllint", "--xpath", expression, REPORT_FILE});
    answer.pop_back();  // xmllint's own newline
    return answer;
}

TEST_F(FatalReport, FramesAgreeWithAddr2line) {
    const std::string report = fail_with("module_fault").err;
    EXPECT_THAT(report, ContainsRegex("^\n\\*{3} Fatal Error: Access Violation at 0X[0-9A-F]{16}\n"));
    EXPECT_THAT(report, ContainsRegex("\n  System +0x[0-9a-f]+: __libc_start_main"));

    const std::regex frame(R"(  Brenvox +(0x\w+): (\S+)(?: \+ 0x\w+)? \(err_failing_module\) at \S*/(\S+)\n)");
    std::vector<std::string> functions;
    for (std::sregex_iterator match(report.begin(), report.end(), frame), end; match != end; ++match) {
        functions.push_back(match->str(2));
        const std::string judged =
            output_of({"addr2line", "-sfCe", staged_file("liberr_failing_module.so"), match->str(1)});
        EXPECT_THAT(judged, HasSubstr(match->str(2)));
        EXPECT_THAT(judged, ContainsRegex('\n' + match->str(3) + "[ \n]"));
    }
    EXPECT_THAT(functions, testing::ElementsAre("brenvox_testing::write_to_null", "sample::middle<int>",
                                                "fault_three_calls_deep"));
}

TEST_F(FatalReport, LeavesAWellFormedFile) {
    write_file(REPORT_FILE, std::string(100000, 'x'));
    fail_with("divide");
    EXPECT_EQ(query_report("concat(name(/*), count(/*/*), name(/*/*[1]), name(/*/*[2]), name(/*/*[3]), "
                           "name(/*/*[4]), name(/*/*[5]))"),
              "internal_error5sub_systemcallstackerrordateversion");
    EXPECT_EQ(query_report("concat(//sub_system, ' ', //error)"), "ERR Int Divide By Zero");
    EXPECT_THAT(query_report("string(//date)"), ContainsRegex(":[0-9]{2} [0-9]{4}\n$"));
    EXPECT_THAT(
        query_report("string(//callstack)"),
        ContainsRegex(R"(^\*{3} Fatal Error: .0x\w+: err_fatal_probe \+ 0x\w+ \(_ZN\w+divide_by_zeroEv \+ 0x)"));
}

TEST_F(FatalReport, TellsEachKindOfFailure) {
    const std::string termination = "\n*** Fatal Error: Program termination requested\n";
    const std::string warning =
        "Warning: An exception has been thrown but the Brenvox software was unable to report it.\n";
    const struct {
        std::string failure;
        std::string start;
        std::string pattern;
    } cases[] = {
        {"overflow", "\n*** Fatal Error: Stack Overflow\n", "brenvox_testing::overflow_the_stack"},
        {"null_call", "\n*** Fatal Error: Access Violation at 0X0000000000000000\n", "call_through_null .* main "},
        {"eight_threads", "\n*** Fatal Error: Access Violation", "brenvox_testing::write_to_null"},
        {"while_capturing", "\n*** Fatal Error: Access Violation", "Brenvox frames.\n\n\n$"},
        {"terminate", warning + termination, "  Err Handler +0x\\w+: err_report_fatal_exception"},
        {"other_exception", warning + termination, " main "},
        {"standard_exception", "Error: 100%s broken\n" + termination, "fatal_probe.cpp:"},
    };
    for (const auto& [failure, start, pattern] : cases) {
        SCOPED_TRACE(failure);
        const std::string report = fail_with(failure).err;
        EXPECT_THAT(report, StartsWith(start));
        EXPECT_THAT(report, ContainsRegex(pattern));
        EXPECT_EQ(report.find(BANNER), report.rfind(BANNER)) << "more than one banner";
        EXPECT_EQ(query_report("count(//version)"), "1");
        std::filesystem::remove(REPORT_FILE);
    }
}

TEST_F(FatalReport, AnOwnExceptionNeedsNoBanner) {
    EXPECT_EQ(fail_with("own_exception").err, "Error: A\n\tB\n");
    EXPECT_THAT(read_file(REPORT_FILE), HasSubstr("throw_nested_error"));
}

TEST_F(FatalReport, CanBeTakenOver) {
    EXPECT_EQ(fail_with("taken_over").err, "posted 25 A\n\tB\nProgram termination requested 00");
    EXPECT_EQ(fail_with("throwing_reporter").err, "\n*** Fatal Error: failed to complete SEH termination procedures\n");
    EXPECT_FALSE(file_exists(REPORT_FILE));
}

// The process ends as a fatal one, whatever became of its report.
TEST_F(FatalReport, AnUnwritableFileIsToldAndKeepsTheExitCode) {
    std::filesystem::create_directory(REPORT_FILE);
    EXPECT_THAT(fail_with("divide").err, HasSubstr(REPORT_FILE + ": cannot open file\n"));
    std::filesystem::remove(REPORT_FILE);
    // A device that is always full, of the test's own: a writer that took the name for a file to replace would
    // replace this one, not the machine's.
    if (mknod("full", S_IFCHR | 0666, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "only the superuser can make the device";
    }
    std::filesystem::create_symlink("full", REPORT_FILE);
    EXPECT_THAT(fail_with("divide").err, HasSubstr(REPORT_FILE + ": write error\n"));
    EXPECT_TRUE(std::filesystem::is_character_file("full"));
}

// Under a limit on the size of files the write fails, and the process must not die of the signal that says so.
TEST_F(FatalReport, AFileSizeLimitIsToldAndKeepsTheExitCode) {
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "the thread sanitizer writes a file of its own as the process starts, and dies of the limit";
#endif
    // Standard error goes through a pipe, which the limit does not touch, to a reader without the limit.
    const CHILD_RESULT result =
        run_child({"bash", "-c", "(ulimit -f 0 && exec \"$0\" divide) 2>&1 | cat; exit ${PIPESTATUS[0]}",
                   staged_file("err_fatal_probe")});
    EXPECT_EQ(result.exit_code, 2) << result.out;
    EXPECT_THAT(result.out, HasSubstr(REPORT_FILE + ": write error\n"));
    EXPECT_THAT(result.out, HasSubstr(BANNER));
}

TEST_F(FatalReport, AFullDiskLeavesTheEarlierReportWhole) {
    const std::string earlier = "<internal_error>an earlier report</internal_error>\n";
    write_file(REPORT_FILE, earlier);
    {
        const FULL_DISK disk(200);  // the report is larger; so is what the probe prints, which the limit cuts too
        fail_with("divide");
    }
    EXPECT_EQ(read_file(REPORT_FILE), earlier);
    EXPECT_EQ(list_directory("."), std::vector<std::string>{REPORT_FILE});
}

// The watchdog would end the process after 30 seconds; every flush on the way gives up long before.
TEST_F(FatalReport, IsMadeDespiteALockOfTheCrashedProgram) {
    const auto start = std::chrono::steady_clock::now();
    const CHILD_RESULT result = fail_with("held_lock");
    EXPECT_FALSE(result.timed_out);
    EXPECT_THAT(result.err, HasSubstr("brenvox_testing::write_to_null"));
    EXPECT_TRUE(file_exists(REPORT_FILE));

    const CHILD_RESULT interrupted =
        run_child({"env", "--default-signal=INT", staged_file("err_fatal_probe"), "held_lock_interrupt"});
    EXPECT_EQ(interrupted.exit_code, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

// A reader that takes a little and then stops, after its first bytes have been written.
TEST_F(FatalReport, IsMadeWhenTheReaderOfStandardOutputStopsPartWay) {
    const std::string reader = R"(
import select, sys, time
start = time.monotonic()
time.sleep(0.5)
sys.stdin.buffer.read(16384)
waiter = select.poll()
waiter.register(0, select.POLLHUP)
waiter.poll()
print(round(time.monotonic() - start))
)";
    const CHILD_RESULT result =
        run_child({"bash", "-c", "\"$0\" large_output | python3 -c \"$1\"; exit ${PIPESTATUS[0]}",
                   staged_file("err_fatal_probe"), reader});
    EXPECT_EQ(result.exit_code, 2) << result.err;
    EXPECT_THAT(result.err, HasSubstr("brenvox_testing::write_to_null"));
    EXPECT_LT(std::stoi(result.out), 10);
}

// Output that waits for a pipe nobody reads is given up after a while, not the report.
TEST_F(FatalReport, IsMadeWhileStandardOutputIsAStalledPipe) {
    for (const std::string failure : {"stalled_output", "stalled_output_interrupt"}) {
        std::filesystem::remove(REPORT_FILE);
        const auto start = std::chrono::steady_clock::now();
        const CHILD_RESULT result = run_child({"env", "--default-signal=INT", staged_file("err_fatal_probe"), failure});
        EXPECT_EQ(result.exit_code, 2) << failure << result.err;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << failure;
        if (failure == "stalled_output") {
            EXPECT_THAT(result.err, HasSubstr("brenvox_testing::write_to_null")) << failure;
            EXPECT_TRUE(file_exists(REPORT_FILE)) << failure;
        }
    }
}

TEST_F(FatalReport, TellsOfAnOverflowInTheLastDestructorsOfAThread) {
    const CHILD_RESULT result = fail_with("thread_end_overflow");
    EXPECT_EQ(result.out, "buffered");
    EXPECT_THAT(result.err, StartsWith("\n*** Fatal Error: Stack Overflow\n"));
}

TEST_F(FatalReport, FindsTheDebugFileOfAStrippedProgram) {
    const std::string probe = staged_file("err_fatal_probe");
    const CHILD_OPTIONS options{.environment = {{"LD_LIBRARY_PATH", staged_file("")}}};
    output_of({"strip", "-o", "stripped", probe});

    write_file("stripped.debug", read_file(staged_file("err_exit_probe")));  // of another build, so of no use
    const CHILD_RESULT bare = run_child({"./stripped", "divide"}, options);
    EXPECT_EQ(bare.exit_code, 2);
    EXPECT_THAT(bare.err, ContainsRegex("  Brenvox +0x\\w+: \\(stripped\\)\n"));
    EXPECT_THAT(bare.err, Not(HasSubstr("exit_probe")));

    std::filesystem::create_directory("pdbmin");
    output_of({"objcopy", "--only-keep-debug", probe, "pdbmin/stripped.debug"});
    EXPECT_THAT(run_child({"./stripped", "divide"}, options).err, ContainsRegex("divide_by_zero .*faults.h:"));
}

TEST(ConsoleControl, CtrlCTakesTheOrderedExitUnlessIgnored) {
    const std::string probe = staged_file("err_fatal_probe");
    const CHILD_RESULT result = run_child({"env", "--default-signal=INT", probe, "interrupt"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "buffered");
    EXPECT_EQ(run_child({"env", "--ignore-signal=INT", probe, "ignored_interrupt"}).exit_code, 128 + SIGUSR1);
}

TEST(ConsoleControl, HandlersAreAskedNewestFirstThenTheProgramsOwn) {
    EXPECT_EQ(fail_with("console_handlers", 9).err, "newer older");
}

}  // namespace
