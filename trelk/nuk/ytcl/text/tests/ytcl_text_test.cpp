#include "trelk/nuk/ytcl/text/ytcl_text.h"

#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

namespace {

using namespace ytcl_testing;

TEST(Text, ListsAndEscapedTextsReachACommandUnchanged) {
    EXPECT_EQ(ytcl_make_list({"#a", "", "b c", "#d"}), "{#a} {} {b c} #d");
    for (const char* const text : HOSTILE_TEXTS) {
        std::string escaped = text;
        EXPECT_EQ(eval(ytcl_make_list({"set", "copy", text})), text);
        EXPECT_EQ(eval("set copy \"" + ytcl_transform_string(escaped) + '"'), text);
    }
    std::string text = "\t[|a ;";
    EXPECT_EQ(ytcl_transform_string(text), "    \\[\\|a ;");
}

TEST(Text, APointerReadsBack) {
    char buffer[YTCL_POINTER_TEXT_SIZE];
    int64_t value = 0;
    ASSERT_EQ(ytcl_ptr_to_string(buffer, reinterpret_cast<void*>(0x7FAB00CD)), 0);
    EXPECT_STREQ(buffer, "0X000000007FAB00CD");
    EXPECT_EQ(ytcl_get_ptr(nullptr, buffer, &value), TCL_OK);
    EXPECT_EQ(value, 0x7FAB00CD);
    EXPECT_EQ(ytcl_get_ptr(nullptr, " -010 ", &value), TCL_OK);
    EXPECT_EQ(value, -8);
}

TEST(Text, BadIntegersAreExplained) {
    int64_t value = 0;
    for (const std::string text : {"", "0x", "12abc"}) {
        eval("");
        EXPECT_EQ(ytcl_get_ptr(ytcl_get_interpreter(), text.c_str(), &value), TCL_ERROR);
        EXPECT_EQ(result(), "expected integer but got \"" + text + '"');
    }
    EXPECT_EQ(ytcl_get_ptr(ytcl_get_interpreter(), "18446744073709551616", &value), TCL_ERROR);
    EXPECT_EQ(result(), "integer value too large to represent");
}

}  // namespace
