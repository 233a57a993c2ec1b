#include <gmock/gmock.h>

#include <iostream>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/h/brenvox_error_sys.h"
#include "trelk/nuk/err/err_exception.h"

namespace {

using namespace brenvox_testing;

TEST(InternalError, IsPrintedAndEndsTheProcessWithoutExitHandlers) {
    const CHILD_RESULT result = run_forked([] {
        std::atexit([] { std::cout << " and exit handler"; });
        err_set_break_on_unhandled_exceptions(true);  // harmless without a debugger
        std::cout << "buffered";
        err_report_internal_error("x == 0", "FIO", "a.cpp", 12);
    });
    EXPECT_EQ(result.out, "buffered");
    EXPECT_EQ(result.err, "Internal Error: Sub-system: FIO, File: a.cpp, Line: 12\nx == 0\n");
    EXPECT_EQ(result.exit_code, 2);
}

TEST(InternalError, GoesToTheInstalledReporter) {
    const CHILD_RESULT result = run_forked([] {
        err_set_report_func([](const char* text, const char* tag, const char* file, int line) {
            std::cerr << text << tag << file << line;
        });
        err_report_fatal_error("a", "b", "c", 4);
    });
    EXPECT_EQ(result.err, "abc4");
    EXPECT_EQ(result.exit_code, 2);
}

TEST(InternalError, ThrowsTheMessageOnRequest) {
    err_set_report_func([](const char*, const char*, const char*, int) {});
    err_set_throw_exceptions(true);
    std::string thrown;
    try {
        err_report_internal_error_varg("T", "f", 1, "%d%s", 1, std::string(5000, 'x').c_str());
    } catch (char* message) {
        thrown = message;
    }
    err_set_throw_exceptions(false);
    err_set_report_func(nullptr);
    EXPECT_EQ(thrown, '1' + std::string(4094, 'x'));
    EXPECT_FALSE(err_is_in_abnormal_exit());
}

TEST(EnumeratedMessages, NeedTheMessageLibrary) {
    constexpr MSG_ENUMERATED_POST_MSG MESSAGE{3};
    err_post_enumerated_msg(MESSAGE, nullptr, nullptr);
    const CHILD_RESULT result = run_forked([] { err_get_enumerated_msg(MESSAGE, "a", "b"); });
    EXPECT_THAT(result.err, testing::StartsWith("err_get_enumerated_msg_func != nullptr\n"));
    EXPECT_EQ(result.exit_code, 255);
    err_set_get_enumerated_msg_func([](MSG_ENUMERATED_POST_MSG message, const char* first, const char* second) {
        return BRENVOX_ERROR_MESSAGE(std::to_string(message) + first + second);
    });
    EXPECT_EQ(err_get_enumerated_msg(MESSAGE, "a", "b").to_string(), "3ab");
    err_set_get_enumerated_msg_func(nullptr);
}

TEST(ModulePath, IsTheProgramsUntilOneIsRecorded) {
    EXPECT_EQ(err_get_module_fullpath(), staged_file("nuk_err_test"));
    err_set_module_fullpath("/first");
    const char* first = err_get_module_fullpath();
    err_set_module_fullpath("/second");
    EXPECT_STREQ(err_get_module_fullpath(), "/second");
    EXPECT_STREQ(first, "/first");
}

TEST(NormalExit, SetsTheFlagAndRestoresTheReporters) {
    EXPECT_EQ(output_of({staged_file("err_exit_probe"), staged_file("libnuk_err.so")}),
              "exiting=0 restored=0\nexiting=1 restored=1\n");
}

}  // namespace
