#include "testing/own_process.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/child_process.h"
#include "testing/files.h"

namespace brenvox_testing {
namespace {

using testing::HasSubstr;

// The test runs in another process, and what it changes there stays there.
TEST(OwnProcess, RunsTheTestInAnotherProcess) {
    if (!file_exists("ran")) {
        write_file("ran", "");  // before the other program starts, so that it is not tidied away with that test
    }
    if (!in_own_process()) {
        EXPECT_THAT(read_file("ran"), testing::Not(testing::AnyOf("", std::to_string(getpid()))));
        EXPECT_EQ(std::getenv("OWN_PROCESS_LEFT"), nullptr);
        return;
    }
    write_file("ran", std::to_string(getpid()));
    setenv("OWN_PROCESS_LEFT", "1", 1);
}

// The program of the test below; on its own it does nothing.
TEST(OwnProcess, EndsAsTheCaseAsks) {
    const char* const ending = std::getenv("OWN_PROCESS_ENDING");
    if (ending == nullptr) {
        return;
    }
    const std::string wanted = ending;
    if (!in_own_process(std::chrono::seconds(wanted == "hang" ? 0 : 120))) {
        return;
    }
    if (wanted == "failure") {
        ADD_FAILURE() << "a failure on its own";
    } else if (wanted == "skip") {
        GTEST_SKIP() << "a reason to skip";
    } else if (wanted == "hang") {
        pause();
    }
}

// How the calling program reports what became of the test in its own.
TEST(OwnProcess, TellsAFailureASkipAndAHang) {
    const auto run = [](const std::string& ending) {
        return run_child(
            {std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=OwnProcess.EndsAsTheCaseAsks"},
            {.environment = {{"OWN_PROCESS_ENDING", ending}}});
    };
    const CHILD_RESULT failed = run("failure");
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_THAT(failed.out, HasSubstr("a failure on its own"));
    EXPECT_THAT(failed.out, HasSubstr("OwnProcess.EndsAsTheCaseAsks on its own failed, exit code 1"));

    const CHILD_RESULT skipped = run("skip");
    EXPECT_EQ(skipped.exit_code, 0);
    EXPECT_THAT(skipped.out, HasSubstr("skipped on its own"));
    EXPECT_THAT(skipped.out, HasSubstr("[  SKIPPED ] 1 test"));

    const CHILD_RESULT hung = run("hang");
    EXPECT_EQ(hung.exit_code, 1);
    EXPECT_THAT(hung.out, HasSubstr("OwnProcess.EndsAsTheCaseAsks on its own timed out"));
}

}  // namespace
}  // namespace brenvox_testing
