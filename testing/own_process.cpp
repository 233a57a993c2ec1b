#include "testing/own_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "testing/child_process.h"

namespace brenvox_testing {
namespace {

constexpr const char* ALONE_VARIABLE = "BRENVOX_TEST_ALONE";

// The program's output but for the summary lines of the test framework; this one has its own.
std::string without_summary(const std::string& output) {
    std::istringstream lines(output);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("[==========]") && !line.starts_with("[  PASSED  ]") &&
            !line.starts_with("[  SKIPPED ]")) {
            kept += line + '\n';
        }
    }
    return kept;
}

}  // namespace

bool in_own_process(std::chrono::seconds time_limit) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) {
        ADD_FAILURE() << "in_own_process outside a test";
        return false;
    }
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    const char* alone = std::getenv(ALONE_VARIABLE);
    if (alone != nullptr && name == alone) {
        return true;
    }
    // No report file of the framework: the other program would overwrite this one's.
    const CHILD_RESULT child =
        run_child({std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + name,
                   "--gtest_also_run_disabled_tests", "--gtest_brief=1", "--gtest_repeat=1"},
                  {.environment = {{ALONE_VARIABLE, name}, {"GTEST_OUTPUT", ""}}, .time_limit = time_limit});
    std::fputs(without_summary(child.out).c_str(), stdout);
    std::fflush(stdout);
    EXPECT_TRUE(child.exit_code == 0 && !child.timed_out)
        << name << " on its own " << (child.timed_out ? "timed out" : "failed") << ", exit code " << child.exit_code
        << "; its error output:\n"
        << child.err;
    if (child.exit_code == 0 && child.out.find("\n[  SKIPPED ] 1 test") != std::string::npos) {
        [] { GTEST_SKIP() << "skipped on its own"; }();
    }
    return false;
}

}  // namespace brenvox_testing
