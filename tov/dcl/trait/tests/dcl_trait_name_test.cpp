#include "tov/dcl/trait/dcl_trait_name.h"

#include <gmock/gmock.h>

#include "trelk/nuk/msg/message/msg_post.h"

namespace {

TEST(TraitName, ParsesAndPrints) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"user:grp:a:b", "user:grp:a:b", true}, {R"(VKR:g\:x:b)", "VKR:g:x:b", true},
        {"invalid:g:b", "invalid:g:b", false},  {"user::b", "user::b", false},
        {"user:g:", "user:g:", false},          {"User:g:b", "invalid::", false},
        {"user:g", "invalid::", false},         {"", "invalid::", false},
    };
    for (const auto& [text, printed, valid] : cases) {
        const DCL_TRAIT_NAME name = dcl_create_trait_name(text);
        EXPECT_EQ(testing::PrintToString(name), printed);
        EXPECT_EQ(name.get_full_name_str(), valid ? printed : "");
        EXPECT_EQ(dcl_create_trait_name_or_error(text).has_value(), valid) << text;
    }
    const DCL_TRAIT_NAME name(R"(user:g\:x:a:b)");
    EXPECT_EQ(name.get_category(), DCL_TRAIT_CATEGORY::USER);
    EXPECT_EQ(name.get_group_str(), "g:x");
    EXPECT_EQ(name.get_basename_str(), "a:b");
}

TEST(TraitName, OrdersByCategoryThenLengthsThenBytes) {
    const std::vector<std::string> sorted{"base:zz:zz", "user:a:z",  "user:b:a", "user:b:b",
                                          "user:a:aa",  "user:aa:a", "HMB:a:a"};
    for (size_t i = 0; i < sorted.size(); ++i) {
        for (size_t j = 0; j < sorted.size(); ++j) {
            EXPECT_EQ(DCL_TRAIT_NAME(sorted[i]).compare(DCL_TRAIT_NAME(sorted[j])), (i > j) - (i < j)) << i << j;
        }
    }
}

TEST(TraitName, TheErrorListsTheCategories) {
    const DCL_RESULT<DCL_TRAIT_NAME> result = dcl_create_trait_name_or_error("x/%1");
    EXPECT_EQ(result.error().get_id(), DCL::ERRC::INVALID_TRAIT_NAME);
    EXPECT_EQ(result.error().get_message().get_msg_text(),
              "'x/%1' is an invalid trait name. Define the trait names with the syntax 'category:group:name'. Valid "
              "categories are 'HMB, VKR, ZAX, assignment, base, pelk, report, temporary, user, and wex'.");
}

}  // namespace
