#include <gmock/gmock.h>

#include "testing/child_process.h"
#include "testing/internal_error.h"
#include "trelk/h/boost_outcome_sys.h"
#include "trelk/nuk/err/tests/failing_module.h"
#include "trelk/nuk/err/tests/sample_errors.h"

namespace {

using MESSAGE = BRENVOX_ERROR_MESSAGE;

// This program has no module tag, so a failed check prints only its text.
void expect_assertion(const std::function<void()>& body, const std::string& text) {
    const brenvox_testing::CHILD_RESULT result = brenvox_testing::run_forked(body);
    EXPECT_THAT(result.err, testing::StartsWith(text + '\n'));
    EXPECT_EQ(result.exit_code, 255);
}

TEST(ErrorMessage, IndentsSubMessagesInOrder) {
    const MESSAGE message("A", 7, {MESSAGE("B", "HELP_B", 8, {MESSAGE("C")}), MESSAGE("D")});
    EXPECT_EQ(message.to_string(), "A\n\tB\n\t\tC\n\tD");
    EXPECT_THAT(message.lines()[1], testing::FieldsAre("B", "HELP_B", 8, 1));
    EXPECT_THAT(message.lines()[2], testing::FieldsAre("C", "", 0xFFFFFFFF, 2));
}

TEST(Exception, IsCaughtAcrossLibrariesAndCopiedDeeply) {
    std::optional<BRENVOX_EXCEPTION> copy;
    try {
        call_failing_module("throw_nested_error");
    } catch (const std::exception&) {
        FAIL() << "caught as a standard exception";
    } catch (const BRENVOX_EXCEPTION& exception) {
        copy = exception;
    }
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->message().to_string(), "A\n\tB");
    EXPECT_NE(dynamic_cast<const SAMPLE_NESTED_ERRC*>(&copy->error()), nullptr);
}

TEST(Exception, IsCarriedByTheCompilersOwnUnwinder) {
    Dl_info place = {};
    ASSERT_NE(dladdr(dlvsym(RTLD_DEFAULT, "_Unwind_RaiseException", "GCC_3.0"), &place), 0);
    EXPECT_THAT(place.dli_fname, testing::Not(testing::HasSubstr("libunwind")));
}

TEST(Result, AWrongAccessThrowsOrIsAnInternalError) {
    const BRENVOX_RESULT<bool, SAMPLE_ERRC> success = false;
    BRENVOX_RESULT<bool, SAMPLE_ERRC> failure = std::make_unique<SAMPLE_NESTED_ERRC>();
    EXPECT_FALSE(success.value());
    EXPECT_THROW(failure.value(), BRENVOX_EXCEPTION);
    EXPECT_EQ(failure.error().message().to_string(), "A\n\tB");
    expect_assertion([&] { success.error(); }, "Bad outcome access (no error)");
}

TEST(Error, AnEmptyOneIsReportedInTheWayOfTheModuleThatAsks) {
    EXPECT_INTERNAL_ERROR(call_failing_module("describe_empty_error"),
                          "Sub-system: PROBE, File: trelk/h/brenvox_error_sys.h");
    expect_assertion([] { (void)BRENVOX_ERROR<SAMPLE_ERRC>().message(); }, "m_error");
    expect_assertion([] { BRENVOX_EXCEPTION{BRENVOX_ERROR<SAMPLE_ERRC>()}; }, "error");
}

}  // namespace
