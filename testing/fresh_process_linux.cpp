#include "testing/fresh_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace brenvox_testing {

namespace {

// Names the test that the copy is to run; the copy of any other test runs in the test's own process.
constexpr char FRESH_TEST[] = "BRENVOX_FRESH_PROCESS_TEST";

}  // namespace

bool ran_in_fresh_process(const CHILD_OPTIONS& options) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) {
        ADD_FAILURE() << "ran_in_fresh_process() is called outside a test";
        return true;
    }
    const std::string name = std::string(test->test_suite_name()) + '.' + test->name();
    if (const char* fresh = std::getenv(FRESH_TEST); fresh != nullptr && name == fresh) {
        return false;
    }
    CHILD_OPTIONS own = options;
    own.environment[FRESH_TEST] = name;
    own.environment["GTEST_OUTPUT"] = "";  // the report of the whole program is its own to write
    const CHILD_RESULT result = run_child(
        {std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + name, "--gtest_color=no"}, own);
    // What the test printed, without the copy's own banners, belongs in this test's output.
    const size_t begin = result.out.find('\n', result.out.find("[ RUN      ]"));
    size_t end = std::string::npos;
    for (const char* verdict : {"\n[       OK ] ", "\n[  FAILED  ] ", "\n[  SKIPPED ] "}) {
        end = std::min(end, result.out.find(verdict + name, begin));
    }
    if (begin != std::string::npos && end != std::string::npos && end > begin) {
        std::fwrite(result.out.data() + begin + 1, 1, end - begin, stdout);
    }
    if (result.exit_code == 0 && result.out.find("[  SKIPPED ] 1 test") != std::string::npos) {
        [&] { GTEST_SKIP() << name << " skipped itself in a fresh process:\n" << result.out; }();
        return true;
    }
    // The count, too: a copy that found no test to run would also end with 0.
    EXPECT_TRUE(result.exit_code == 0 && result.out.find("[  PASSED  ] 1 test.") != std::string::npos)
        << name << " in a fresh process ended with " << result.exit_code << ":\n"
        << result.out << result.err;
    return true;
}

}  // namespace brenvox_testing
