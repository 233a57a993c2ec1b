#include "testing/fresh_process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "testing/saved_environment.h"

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

// The copy runs its one test once, whatever shard, repetition or shuffle the framework's variables ask of the program.
TEST(FreshProcess, TheFrameworksVariablesForTheWholeProgramStayWithIt) {
    const SAVED_ENVIRONMENT environment;
    if (std::getenv("BRENVOX_FRESH_PROCESS_TEST") == nullptr) {
        setenv("GTEST_TOTAL_SHARDS", "3", 1);
        setenv("GTEST_SHARD_INDEX", "2", 1);
        setenv("GTEST_REPEAT", "4", 1);
        setenv("GTEST_SHUFFLE", "1", 1);
        setenv("GTEST_BRIEF", "1", 1);
        setenv("OWN_VARIABLE", "kept", 1);
    }
    if (ran_in_fresh_process()) {
        return;
    }
    EXPECT_STREQ(std::getenv("OWN_VARIABLE"), "kept");
    EXPECT_EQ(std::getenv("GTEST_REPEAT"), nullptr);
}

// A death test in the copy, also one that starts the program once more: that run, too, finds the test in its copy.
TEST(FreshProcess, ADeathTestInsideTheCopyRuns) {
    if (ran_in_fresh_process()) {
        return;
    }
    EXPECT_DEATH(std::abort(), "");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(ran_in_fresh_process() ? 3 : 4), testing::ExitedWithCode(4), "");
}

// Names with a parameter or a type in them.
class FreshProcessEach : public testing::TestWithParam<std::string> {};

TEST_P(FreshProcessEach, RunsWithItsOwnParameter) {
    if (ran_in_fresh_process({.environment = {{"EXPECTED_WORD", GetParam()}}})) {
        return;
    }
    EXPECT_EQ(GetParam(), std::getenv("EXPECTED_WORD"));
}

INSTANTIATE_TEST_SUITE_P(Words, FreshProcessEach, testing::Values("one", "two"));

template <typename T>
class FreshProcessTyped : public testing::Test {};

using TYPES = testing::Types<int, std::string>;
TYPED_TEST_SUITE(FreshProcessTyped, TYPES);

TYPED_TEST(FreshProcessTyped, RunsWithItsOwnType) {
    if (ran_in_fresh_process({.environment = {{"EXPECTED_SIZE", std::to_string(sizeof(TypeParam))}}})) {
        return;
    }
    EXPECT_EQ(std::to_string(sizeof(TypeParam)), std::getenv("EXPECTED_SIZE"));
}

}  // namespace
}  // namespace brenvox_testing
