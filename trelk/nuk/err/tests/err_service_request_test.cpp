#include "trelk/nuk/err/err_service_request.h"

#include <gmock/gmock.h>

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

TEST(ServiceRequest, DatesHaveTheFixedWidthOfTheClock) {
    EXPECT_THAT(err_service_request_date(),
                testing::MatchesRegex("(Mon|Tue|Wed|Thu|Fri|Sat|Sun) [A-Z][a-z]{2} [ 123][0-9] "
                                      "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}"));
}

}  // namespace
