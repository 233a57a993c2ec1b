#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/child_process.h"

// For a test that needs the process as it starts: a value that a library reads once, or state that no call can put
// back. The first statement of the test; the test runs again, alone, in a new process of this program, and passes
// when that run passes (and ran it). Tests before it in this process change nothing that it sees.
#define RUN_IN_A_PROCESS_OF_ITS_OWN()                                                           \
    if (!::brenvox_testing::runs_in_a_process_of_its_own()) {                                   \
        const ::brenvox_testing::CHILD_RESULT alone = ::brenvox_testing::run_this_test_alone(); \
        EXPECT_EQ(alone.exit_code, 0) << alone.out << alone.err;                                \
        EXPECT_THAT(alone.out, ::testing::HasSubstr("[  PASSED  ] 1 test."));                   \
        return;                                                                                 \
    }

namespace brenvox_testing {

// "Suite.Name" of the running test.
inline std::string running_test_name() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return std::string(test->test_suite_name()) + '.' + test->name();
}

inline bool runs_in_a_process_of_its_own() {
    const char* alone = std::getenv("BRENVOX_TEST_ALONE");
    return alone != nullptr && alone == running_test_name();
}

// The new process writes no report file of its own over this one's.
inline CHILD_RESULT run_this_test_alone() {
    const std::string name = running_test_name();
    return run_child({std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + name},
                     {.environment = {{"BRENVOX_TEST_ALONE", name}, {"GTEST_OUTPUT", ""}}});
}

}  // namespace brenvox_testing
