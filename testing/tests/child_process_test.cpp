#include "testing/child_process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "testing/files.h"
#include "testing/internal_error.h"
#include "testing/scratch_directory.h"

namespace brenvox_testing {
namespace {

TEST(ChildProcess, PassesInputEnvironmentAndDirectory) {
    const SCRATCH_DIRECTORY directory;
    const CHILD_RESULT result =
        run_child({"sh", "-c", "cat; pwd; echo $WORD >&2; exit 3"},
                  {.environment = {{"WORD", "two"}}, .directory = directory.path(), .input = "one\n"});
    EXPECT_EQ(result.out, "one\n" + directory.path() + "\n");
    EXPECT_EQ(result.err, "two\n");
    EXPECT_EQ(result.exit_code, 3);
}

TEST(ChildProcess, TellsAHangAndAMissingProgramFromSuccess) {
    const CHILD_RESULT hung = run_child({"sleep", "100"}, {.time_limit = std::chrono::seconds(0)});
    EXPECT_TRUE(hung.timed_out);
    EXPECT_EQ(hung.exit_code, 128 + SIGKILL);
    EXPECT_THROW(output_of({"no-such-program"}), std::runtime_error);
}

// What a fork changes stays in the fork; what its checks report, and its crash, are the test's, and a failure of the
// test before the fork is not reported twice.
TEST(ExpectInFork, TheChecksFailuresAndCrashesAreTheTests) {
    int changed = 0;
    expect_in_fork([&] { changed = 1; });
    EXPECT_EQ(changed, 0);
    const auto output_of_test = [](const std::string& name) {
        const CHILD_RESULT result = run_child({staged_file("helper_probe"), "--gtest_filter=InFork." + name});
        EXPECT_EQ(result.exit_code, 1) << name;
        return result.out;
    };
    EXPECT_THAT(output_of_test("FailsInside"), testing::HasSubstr("inside"));
    EXPECT_THAT(output_of_test("Crashes"), testing::HasSubstr("Which is: 134"));
    EXPECT_THAT(output_of_test("FailedBefore"), testing::Not(testing::HasSubstr("in a fork")));
}

TEST(InternalError, NeedsTheReportAndTheExitCode) {
    const auto ending = [](const char* report, int code) {
        return [=] {
            std::fputs(report, stderr);
            std::_Exit(code);
        };
    };
    EXPECT_TRUE(ends_in_internal_error(ending("Internal Error: size > 0", 2), "size > 0"));
    EXPECT_FALSE(ends_in_internal_error(ending("Internal Error: size > 0", 0), "size > 0"));
    EXPECT_FALSE(ends_in_internal_error(ending("Internal Error: other", 2), "size > 0"));
}

TEST(Scratch, ATestStartsInAnEmptyDirectoryAndHome) {
    EXPECT_TRUE(list_directory(".").empty());
    EXPECT_TRUE(list_directory(std::getenv("HOME")).empty());
}

}  // namespace
}  // namespace brenvox_testing
