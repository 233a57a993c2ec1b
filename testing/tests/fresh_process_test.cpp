#include "testing/fresh_process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace brenvox_testing {
namespace {

pid_t g_assigned_in = 0;

TEST(FreshProcess, RunsTheTestFromItsStartInANewCopyOfTheProgram) {
    const pid_t test_process = getpid();
    g_assigned_in = test_process;
    if (ran_in_fresh_process({.environment = {{"WORD", "two"}}})) {
        EXPECT_EQ(g_assigned_in, test_process);
        return;
    }
    // A fork would have skipped the assignment above and kept the value of the test's process.
    EXPECT_EQ(g_assigned_in, getpid());
    EXPECT_STREQ(std::getenv("WORD"), "two");
}

TEST(FreshProcess, AFailureInTheCopyIsTheTestsOwn) {
    if (std::getenv("IN_THE_COPY") == nullptr) {
        EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(ran_in_fresh_process({.environment = {{"IN_THE_COPY", "1"}}})),
                                "as the copy fails");
        return;
    }
    EXPECT_FALSE(ran_in_fresh_process());
    ADD_FAILURE() << "as the copy fails";
}

// This test ends as skipped: that is what it shows.
TEST(FreshProcess, ASkipInTheCopyIsTheTestsOwn) {
    if (ran_in_fresh_process()) {
        EXPECT_TRUE(testing::UnitTest::GetInstance()->current_test_info()->result()->Skipped());
        return;
    }
    GTEST_SKIP() << "as the copy skips";
}

}  // namespace
}  // namespace brenvox_testing
