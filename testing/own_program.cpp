#include "testing/own_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace brenvox_testing {

namespace {

// Names the test that a run was started for, so that only that test goes on in it.
constexpr const char* RUN_FOR = "BRENVOX_TESTING_OWN_PROGRAM";

}  // namespace

bool in_own_program(const CHILD_OPTIONS& options) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + '.' + test->name();
    if (const char* run_for = std::getenv(RUN_FOR); run_for != nullptr && name == run_for) {
        return true;
    }
    CHILD_OPTIONS own = options;
    own.environment[RUN_FOR] = name;
    const CHILD_RESULT run = run_child({"/proc/self/exe", "--gtest_filter=" + name}, own);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, testing::HasSubstr("[  PASSED  ] 1 test.")) << "the new run did not pass the test";
    return false;
}

}  // namespace brenvox_testing
