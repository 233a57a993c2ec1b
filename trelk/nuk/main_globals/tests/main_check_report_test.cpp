// This file stands for a module with a tag, whose header-only types report through the installed function.
#define BRENVOX_MODULE_TAG "PROBE"

#include "trelk/nuk/main_globals/main_check_report.h"

#include <gmock/gmock.h>

#include <cstdio>

#include "testing/child_process.h"
#include "trelk/h/brenvox_check_sys.h"

namespace {

using namespace brenvox_testing;

void print_report(const char* condition, const char* tag, const char* file, int line) {
    std::printf("%s %s %s %d\n", tag, condition, file, line);
    std::fflush(stdout);
    std::_Exit(2);
}

void returning_report(const char*, const char*, const char*, int) {}

void fail_check() {
    const int* missing = nullptr;
    BRENVOX_CHECK(missing != nullptr);
}

TEST(CheckReport, HandsAFailedCheckToTheInstalledFunctionWithTheModulesTag) {
    const CHILD_RESULT result = run_forked([] {
        main_set_check_report_func(print_report);
        fail_check();
    });
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_THAT(result.out, testing::MatchesRegex(
                                "PROBE missing != nullptr trelk/nuk/main_globals/tests/main_check_report_test.cpp "
                                "[0-9]+\n"));
}

TEST(CheckReport, WithoutOneOrWhenItReturnsPrintsTheConditionAndExits) {
    for (const MAIN_CHECK_REPORT_FUNC report : {MAIN_CHECK_REPORT_FUNC{}, &returning_report}) {
        const CHILD_RESULT result = run_forked([report] {
            main_set_check_report_func(report);
            fail_check();
        });
        EXPECT_EQ(result.exit_code, 255);
        EXPECT_EQ(result.err, "missing != nullptr\n");
    }
}

TEST(CheckReport, IsReplacedByExchange) {
    EXPECT_EQ(main_set_check_report_func(print_report), nullptr);
    EXPECT_EQ(main_get_check_report_func(), &print_report);
    EXPECT_EQ(main_set_check_report_func(nullptr), &print_report);
    EXPECT_EQ(main_get_check_report_func(), nullptr);
}

}  // namespace
