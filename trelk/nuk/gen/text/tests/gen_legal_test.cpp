#include "trelk/nuk/gen/text/gen_legal.h"

#include <gmock/gmock.h>
#include <algorithm>

#include "trelk/nuk/ver/ver_build.h"

namespace {

using namespace testing;

TEST(Legal, ParagraphsRunOnWithSingleBlanks) {
    for (const std::string& text :
         {gen_get_legal_banner(), gen_get_legal_trademark_text(), gen_get_legal_warning_text()}) {
        EXPECT_THAT(text, AllOf(EndsWith("."), Not(HasSubstr("\n")), Not(HasSubstr("  "))));
    }
}

TEST(Legal, DisclaimerLosesItsPadding) {
    const std::string text = gen_get_bitstream_encryption_legal_text();
    EXPECT_EQ(std::ranges::count(text, '\n'), 51);
    EXPECT_THAT(text, AllOf(HasSubstr("- \n \n"), Not(HasSubstr("  \n"))));
}

TEST(Legal, EveryLineOfAFileHeadCarriesThePrefix) {
    EXPECT_THAT(gen_get_legal_text(nullptr), StartsWith(ver_get_copyright_string() + '\n' + GEN_LEGAL_BANNER_ARRAY[0]));
    EXPECT_THAT(gen_get_legal_text("--"), MatchesRegex("(--[^\n]+\n){14}"));
    EXPECT_THAT(gen_get_do_not_edit_text("//"), MatchesRegex("(//[^\n]+\n){3}"));
}

}  // namespace
