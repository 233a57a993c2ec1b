#include "trelk/nuk/ytcl/text/ytcl_bus_names.h"

#include <cstdio>

#include "testing/child_process.h"
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

namespace {

TEST(BusNames, OnlyIndicesAndIdleBackslashesAreEscaped) {
    const std::pair<const char*, const char*> cases[] = {
        {"data[3]", R"(data\[3\])"},
        {"d[*][?1]", R"(d\[*\]\[?1\])"},
        {"d[]", R"(d\[\])"},
        {"data[1:0]", "data[1:0]"},
        {"d[a]", "d[a]"},
        {R"(data\[3\])", R"(data\[3\])"},
        {R"(d\[3])", R"(d\[3\])"},
        {R"(a\*b)", R"(a\*b)"},
        {R"(a\b)", R"(a\\b)"},
        {R"(a\\b)", R"(a\\b)"},
        {R"(d[1\\2])", R"(d[1\\2])"},
        {"d[[2]]", R"(d[\[2\]])"},
        {R"(d[\1])", R"(d\[\\1\])"},
        {"", ""},
    };
    for (const auto& [pattern, expected] : cases) {
        std::string converted = "left over";
        ytcl_process_string_for_bus_name_match(pattern, converted);
        EXPECT_EQ(converted, expected) << pattern;
    }
}

TEST(BusNames, MatchingFollowsTheSwitch) {
    EXPECT_TRUE(ytcl_tcl_stringmatch_for_bus("data[15]", "data[*]", true));
    EXPECT_TRUE(ytcl_tcl_stringmatch_for_bus(R"(a\b)", R"(a\b)", true));
    for (const char* name : {"data1", "data:", "data0"}) {
        EXPECT_TRUE(ytcl_tcl_stringmatch_for_bus(name, "data[1:0]", true)) << name;
    }
    EXPECT_TRUE(ytcl_tcl_stringmatch_for_bus("data[3]", "DATA[3]", false));
    EXPECT_FALSE(ytcl_tcl_stringmatch_for_bus("data[3]", "DATA[3]", true));
    EXPECT_FALSE(ytcl_tcl_stringmatch_for_bus("", "", true));
    EXPECT_FALSE(ytcl_tcl_stringmatch_for_bus("data3", "data[3]", true));

    // Nothing turns natural bus naming on again, so the process that turns it off is a fork of its own.
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_forked([] {
        ytcl_testing::eval("disable_natural_bus_naming");
        std::printf("%d %d", ytcl_tcl_stringmatch_for_bus("data3", "data[3]", true),
                    ytcl_tcl_stringmatch_for_bus("data[3]", "data[3]", true));
        std::fflush(stdout);
    });
    EXPECT_EQ(child.exit_code, 0) << child.err;
    EXPECT_EQ(child.out, "1 0");
}

}  // namespace
