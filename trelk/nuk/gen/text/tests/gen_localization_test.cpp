#include "trelk/nuk/gen/text/gen_localization.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <utility>

#include "testing/internal_error.h"

namespace {

class GermanLocale : public testing::Test {
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr); }
    void TearDown() override {
        EXPECT_EQ(std::atof("2,5"), 2.5) << "the caller's locale was not restored";
        std::setlocale(LC_ALL, "C");
    }
};

TEST_F(GermanLocale, NumbersKeepTheirDecimalPoint) {
    EXPECT_EQ(gen_local_atof("2.5"), 2.5);
    const char16_t* text = u" 1.5e1\u0131";  // the low byte of the last character is a digit
    char16_t* end = nullptr;
    EXPECT_EQ(gen_local_wcstod(text, &end), 15.0);
    EXPECT_EQ(end - text, 6);
    EXPECT_EQ(gen_local_wtoi(u"-12 3"), -12);
    EXPECT_EQ(gen_local_wcstoul(u"ff", nullptr, 16), 255u);
}

TEST_F(GermanLocale, DatesStayEnglish) {
    std::tm time{};
    time.tm_wday = 2;
    time.tm_mon = 9;
    char narrow[16];
    EXPECT_EQ(gen_local_strftime(narrow, sizeof narrow, "%a %b", &time), 7u);
    EXPECT_STREQ(narrow, "Tue Oct");
    char16_t wide[16];
    EXPECT_EQ(gen_local_wcsftime(wide, 16, u"%B", &time), 7u);
    EXPECT_EQ(std::u16string(wide), u"October");
    EXPECT_EQ(gen_local_wcsftime(wide, 7, u"%B", &time), 0u);

    const std::time_t before = std::time(nullptr);
    gen_local_tm_struct(&time);
    EXPECT_GE(std::mktime(&time), before);
    EXPECT_LE(std::mktime(&time), std::time(nullptr));
}

TEST_F(GermanLocale, CharactersAreSingleAsciiBytes) {
    EXPECT_FALSE(gen_local_iswalpha(u'ä'));
    EXPECT_EQ(gen_local_towupper(u'ä'), u'ä');
    EXPECT_TRUE(gen_local_iscntrl(127));
    EXPECT_TRUE(gen_local_iswctype('7', GEN_CLASS_ALPHA | GEN_CLASS_DIGIT));
    EXPECT_FALSE(gen_local_iswctype('7', GEN_CLASS_ALPHA));
    EXPECT_NE(gen_local_mblen("ä", 2), 2);

    char16_t wide[4] = u"###";
    EXPECT_EQ(gen_local_mbstowcs(wide, "abc", 2), 2u);
    EXPECT_EQ(std::u16string(wide), u"ab#");
    EXPECT_EQ(gen_local_mbstowcs(wide, "x", 4), 1u);
    EXPECT_EQ(std::u16string(wide), u"x");
    EXPECT_EQ(gen_local_mbtowc(wide, "", 1), 0);

    char narrow[4] = "###";
    EXPECT_EQ(gen_local_wcstombs(narrow, u"abc", 2), 2u);
    EXPECT_STREQ(narrow, "ab#");
    EXPECT_EQ(gen_local_wcstombs(nullptr, u"abc", 0), 3u);
    EXPECT_EQ(gen_local_wctomb(narrow, u'€'), -1);
}

TEST(LocalConversion, LongIsThirtyTwoBitsWide) {
    errno = 0;
    EXPECT_EQ(gen_local_strtoul("-1", nullptr, 10), UINT32_MAX);
    EXPECT_EQ(gen_local_strtol("-2147483648", nullptr, 10), INT32_MIN);
    EXPECT_EQ(gen_local_atosqword("5000000000"), 5000000000);
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(gen_local_atoi("2147483648"), INT32_MAX);
    EXPECT_EQ(std::exchange(errno, 0), ERANGE);
    EXPECT_EQ(gen_local_strtoul("-4294967296", nullptr, 10), UINT32_MAX);
    EXPECT_EQ(errno, ERANGE);
}

TEST(LocalConversion, OwnConversionsStopAtTheOverflowingDigit) {
    const struct {
        const char* text;
        int base;
        int value;
        int consumed;
    } cases[] = {{"  -0x1F", 0, -31, 7},
                 {"017", 0, 15, 3},
                 {"08", 0, 0, 1},
                 {"Z", 36, 35, 1},
                 {"12", 1, 0, 0},
                 {" -", 10, 0, 1},
                 {"   abc", 10, 0, 3},
                 {"0xg", 16, 0, 2},
                 {"2147483647", 10, INT_MAX, 10},
                 {"99999999999", 10, INT_MAX, 9},
                 {"-2147483648", 10, INT_MIN, 10}};
    for (const auto& [text, base, value, consumed] : cases) {
        char* end = nullptr;
        EXPECT_EQ(gen_local_strtoint(text, &end, base), value) << text;
        EXPECT_EQ(end - text, consumed) << text;
    }
    EXPECT_EQ(gen_local_strtouint("-99999999999", nullptr, 10), UINT_MAX);
    EXPECT_EQ(gen_local_strtouint("-2", nullptr, 10), UINT_MAX - 1);
    EXPECT_EQ(gen_local_strtoSQWORD("-9223372036854775808", nullptr, 10), LLONG_MIN);
    EXPECT_EQ(gen_local_strtoQWORD("18446744073709551614", nullptr, 10), ULLONG_MAX - 1);
    EXPECT_EQ(gen_local_strtoQWORD("18446744073709551616", nullptr, 10), ULLONG_MAX);
}

TEST(LocalConversion, NullOutputsAreInternalErrors) {
    EXPECT_INTERNAL_ERROR(gen_local_itoa(1, nullptr), "string != 0");
    EXPECT_INTERNAL_ERROR(gen_local_tm_struct(nullptr), "timeptr != NULL");
}

}  // namespace
