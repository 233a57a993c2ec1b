#include "testing/fresh_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brenvox_testing {

namespace {

// Names the test that the copy is to run; the copy of any other test runs in the test's own process.
constexpr char FRESH_TEST[] = "BRENVOX_FRESH_PROCESS_TEST";

// The copy runs the one test once, whatever the framework's variables ask of the whole program: a shard, a repeat,
// a shuffle, a filter or a report of its own. The rest of the environment is the test's.
CHILD_OPTIONS environment_of_copy(const CHILD_OPTIONS& options) {
    CHILD_OPTIONS own = options;
    if (own.clear_environment) {
        return own;
    }
    own.clear_environment = true;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        const size_t equals = text.find('=');
        const std::string name(text.substr(0, equals));
        if (equals == std::string_view::npos || name.starts_with("GTEST_") || name == "TEST_PREMATURE_EXIT_FILE" ||
            name == "XML_OUTPUT_FILE") {
            continue;
        }
        own.environment.emplace(name, text.substr(equals + 1));  // the options' own values win
    }
    return own;
}

// What the developer asked of this program for each test holds in the copy too.
std::vector<std::string> flags_of_copy(const std::string& name) {
    return {"--gtest_filter=" + name,
            "--gtest_color=no",
            "--gtest_also_run_disabled_tests",
            "--gtest_death_test_style=" + GTEST_FLAG_GET(death_test_style),
            std::string("--gtest_catch_exceptions=") + (GTEST_FLAG_GET(catch_exceptions) ? "1" : "0"),
            std::string("--gtest_break_on_failure=") + (GTEST_FLAG_GET(break_on_failure) ? "1" : "0")};
}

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
    CHILD_OPTIONS own = environment_of_copy(options);
    own.environment[FRESH_TEST] = name;
    std::vector<std::string> command = flags_of_copy(name);
    command.insert(command.begin(), std::filesystem::read_symlink("/proc/self/exe").string());
    const CHILD_RESULT result = run_child(command, own);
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
