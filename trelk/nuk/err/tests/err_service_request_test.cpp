#include "trelk/nuk/err/err_service_request.h"

#include <gmock/gmock.h>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/ver/ver_build.h"

namespace {

// Those who read the file compare it with earlier ones: its bytes must not drift.
TEST(ServiceRequest, KeepsTheElementsInOrderAndEscapesTheirTexts) {
    const std::string text = err_service_request_text({{"internal_error.sub_system", "ERR"},
                                                       {"internal_error.error", "a < b && \"c\"\n\tline"},
                                                       {"internal_error.date", "Wed Jan  2 02:03:55 1980\n"}});
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<internal_error>\n"
              "\t<sub_system>ERR</sub_system>\n"
              "\t<error>a &lt; b &amp;&amp; &quot;c&quot;\n\tline</error>\n"
              "\t<date>Wed Jan  2 02:03:55 1980\n</date>\n"
              "\t<version>" +
                  ver_get_full_version(true) +
                  "</version>\n"
                  "</internal_error>\n");
}

#define REPLACEMENT "\xEF\xBF\xBD"

// The file declares UTF-8, so what is no character there, or none that XML allows, is written as U+FFFD.
TEST(ServiceRequest, IsWellFormedWhateverBytesTheTextsHold) {
    const std::pair<std::string, std::string> cases[] = {
        {"second \xff line", "second " REPLACEMENT " line"},
        {"T\xC3\xB6ols \xE2\x82\xAC \xF0\x9F\x98\x80", "T\xC3\xB6ols \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"cut \xE2\x82", "cut " REPLACEMENT REPLACEMENT},
        {"overlong \xC0\xAF", "overlong " REPLACEMENT REPLACEMENT},
        {"surrogate \xED\xA0\x80.", "surrogate " REPLACEMENT REPLACEMENT REPLACEMENT "."},
        {"escape \x1B[1m, bell \a, tab \t", "escape " REPLACEMENT "[1m, bell " REPLACEMENT ", tab \t"},
        {"not a character \xEF\xBF\xBF", "not a character " REPLACEMENT},
    };
    for (const auto& [text, expected] : cases) {
        brenvox_testing::write_file("request.xml", err_service_request_text({{"internal_error.error", text}}));
        EXPECT_EQ(brenvox_testing::output_of({"xmllint", "--xpath", "string(/internal_error/error)", "request.xml"}),
                  expected + "\n");
    }
}

TEST(ServiceRequest, CutsTextsBetweenCharacters) {
    const struct {
        std::string_view text;
        size_t limit;
        std::string_view kept;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"a\xE2\x82\xAC", 4, "a\xE2\x82\xAC"},
        {"a\xE2\x82\xAC", 3, "a"},
        {"a\xE2\x82\xAC", 2, "a"},
        {"\xF0\x9F\x98\x80z", 3, ""},
        {"\xF0\x9F\x98\x80z", 4, "\xF0\x9F\x98\x80"},
        {"ab\x80\x80\x80\x80\x80", 4, "ab\x80\x80"},  // no character to keep whole: cut where asked
        {"\xC3\xB6", 0, ""},
    };
    for (const auto& [text, limit, kept] : cases) {
        EXPECT_EQ(err_utf8_prefix(text, limit), kept) << text << ' ' << limit;
    }
}

TEST(ServiceRequest, DatesHaveTheFixedWidthOfTheClock) {
    EXPECT_THAT(err_service_request_date(),
                testing::MatchesRegex("(Mon|Tue|Wed|Thu|Fri|Sat|Sun) [A-Z][a-z]{2} [ 123][0-9] "
                                      "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}"));
}

}  // namespace
