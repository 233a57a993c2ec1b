#include "trelk/nuk/osi/osi_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "trelk/nuk/osi/osi_native_path.h"

namespace {

TEST(NativePath, ResolvesTextually) {
    const std::string here = std::filesystem::current_path();
    const std::pair<std::string, std::string> cases[] = {
        {"/a/b", "/a/b"},
        {"/", "/"},
        {R"(\a\b\)", "/a/b/"},
        {"//a///b", "/a/b"},
        {"/a/./b/../c/.", "/a/c"},
        {"/../..", "/"},
        {"/a/.../.b", "/a/.../.b"},
        {R"(\\?\/a)", "/a"},
        {R"(\\?\UNC\host\share)", "/host/share"},
        {"x/../Y", here + "/Y"},
        {".", here},
        {"C:", here + "/C:"},
        {"/a/" + osi_text_from_native(R"(..\..\x)"), R"(/a/..\..\x)"},
    };
    for (const auto& [text, native] : cases) {
        EXPECT_EQ(osi_native_path(text), native) << text;
    }
}

TEST(NativePath, EveryListedNameLeadsBackToItself) {
    using namespace std::string_literals;
    const std::string stand_in = "\uF05C", mark = "\uF05D";
    // A backslash becomes the stand-in and a mark; a name without either is listed as it is.
    EXPECT_EQ(osi_text_from_native(R"(a\b\\)"), "a" + stand_in + mark + "b" + stand_in + mark + stand_in + mark);
    EXPECT_EQ(osi_text_from_native("a" + mark), "a" + mark);
    // A text as the user has it means what it says: a stand-in without a mark is that character.
    for (const std::string& name : {"real" + stand_in, stand_in + "x" + stand_in, "a" + mark}) {
        EXPECT_EQ(osi_text_from_native(name), name);
        EXPECT_EQ(osi_native_path("/d/" + name), "/d/" + name);
    }
    const std::string names[] = {
        "plain",
        R"(a\b)",
        "real" + stand_in,
        stand_in + stand_in,
        stand_in + R"(\)" + stand_in,
        R"(\)" + mark,
        stand_in + mark + mark,
        mark + stand_in + mark,
        "x" + stand_in + "y" + R"(\\)" + mark + "z",
        "\xEF\x81"s + stand_in + "\xFF",
    };
    std::set<std::string> texts;
    for (const std::string& name : names) {
        const std::string text = osi_text_from_native(name);
        EXPECT_EQ(text.find('\\'), std::string::npos) << name;
        EXPECT_EQ(osi_native_path("/d/" + text), "/d/" + name) << text;
        EXPECT_TRUE(texts.insert(text).second) << "two names listed as " << text;
    }
}

TEST(NativePath, RefusesWhatNamesNothingHere) {
    using namespace std::string_literals;
    for (const std::string& text : {""s, "C:/x"s, R"(c:\x)"s, R"(\\?\C:\x)"s, "/a\0b"s}) {
        errno = 0;
        EXPECT_EQ(osi_native_path(text), "") << text;
        EXPECT_EQ(errno, ENOENT);
    }
    EXPECT_EQ(OSI_PATH_PTR(osi_get_unc_full_path(nullptr))->length, 0);
}

TEST(WideText, EveryNameSurvivesTheRoundTrip) {
    EXPECT_EQ(osi_to_wide("a\xC3\xA9\xF0\x9F\x98\x80\xFF"), L"a\u00E9\U0001F600\xDCFF");
    // Cut short, overlong, an encoded surrogate, and beyond the last code point.
    for (const char* bytes : {"\xE2\x82", "\xE2\x82/", "\xC0\xAF", "\xED\xB2\x80", "\xF4\x90\x80\x80"}) {
        EXPECT_EQ(osi_to_bytes(osi_to_wide(bytes)), bytes);
    }
    EXPECT_EQ(osi_to_bytes(L"\xDC2F"), "\xEF\xBF\xBD") << "a surrogate must not become a separator";
}

TEST(PathBuffer, GrowsInStepsAndNeverCuts) {
    const OSI_PATH_PTR path(osi_path_alloc());
    EXPECT_EQ(path->capacity, 512);
    for (const auto& [length, capacity] : {std::pair{511, 512}, {600, 1024}, {2047, 2560}}) {
        EXPECT_EQ(osi_path_set_path(path.get(), std::string(length, 'x').c_str()), 0);
        EXPECT_EQ(osi_path_get_length(path.get()), length);
        EXPECT_EQ(path->capacity, capacity);
    }
    osi_path_resize(path.get(), UINT64_MAX);
    EXPECT_EQ(path->capacity, 2560);
}

TEST(PathBuffer, Edits) {
    const OSI_PATH_PTR path(osi_path_alloc());
    osi_path_set_unc_path(path.get(), L"ad");
    osi_path_insert(path.get(), 1, L"bcX", 2);
    osi_path_insert(path.get(), 99, L"e", 1);
    osi_path_append_unc_path(path.get(), osi_path_get_data(path.get()));
    osi_path_set_char_at(path.get(), 0, L'A');
    osi_path_set_char_at(path.get(), 10, L'!');
    EXPECT_STREQ(path->data, L"Abcdeabcde");
    EXPECT_EQ(osi_path_get_char_at(path.get(), 99), 0);

    osi_path_resize(path.get(), 0);
    osi_path_resize(path.get(), 4);
    osi_path_resize(path.get(), 100);
    EXPECT_STREQ(path->data, L"Abc");
    EXPECT_EQ(path->length, 3);
    osi_path_clear(path.get());
    EXPECT_STREQ(path->data, L"");
}

}  // namespace
