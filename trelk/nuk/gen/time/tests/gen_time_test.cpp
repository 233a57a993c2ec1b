#include "trelk/nuk/gen/time/gen_time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "testing/child_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/gen/time/gen_time_text.h"
#include "trelk/nuk/gen/time/tests/cpu_work.h"

namespace {

using brenvox_testing::output_of;
using testing::ElementsAre;

constexpr int64_t JULY_14_2017 = 1'500'000'000;

void set_time_zone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

uint64_t nanoseconds_of(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<uint64_t>(time.tv_sec * 1'000'000'000 + time.tv_nsec);
}

TEST(Clocks, ReadingsLieBetweenTwoOfTheKernels) {
    const uint64_t steady_before = nanoseconds_of(CLOCK_MONOTONIC);
    const uint64_t calendar_before = nanoseconds_of(CLOCK_REALTIME);
    const uint64_t ticks = gen_get_hires_ticks();
    const uint64_t usec = gen_get_usec_wallclock();
    const double seconds = gen_get_sec_wallclock();
    const uint64_t calendar_seconds = gen_get_current_time_seconds();
    const uint64_t calendar_milliseconds = gen_get_current_time_milliseconds();
    const uint64_t calendar_after = nanoseconds_of(CLOCK_REALTIME);
    const uint64_t steady_after = nanoseconds_of(CLOCK_MONOTONIC);

    const auto between = [](auto low, auto high) { return testing::AllOf(testing::Ge(low), testing::Le(high)); };
    EXPECT_EQ(gen_get_hires_tick_frequency(), 1'000'000'000u);
    EXPECT_THAT(ticks, between(steady_before, steady_after));
    const uint64_t usec_before = steady_before / 1000;
    const uint64_t usec_after = steady_after / 1000;
    EXPECT_THAT(usec, between(usec_before, usec_after));
    EXPECT_THAT(seconds, between(usec_before / 1e6, usec_after / 1e6));
    EXPECT_THAT(calendar_seconds, between(calendar_before / 1'000'000'000, calendar_after / 1'000'000'000));
    EXPECT_THAT(calendar_milliseconds, between(calendar_before / 1'000'000, calendar_after / 1'000'000));
}

TEST(Clocks, CpuTimeCountsChildrenUntilToldNotTo) {
    brenvox_testing::run_forked([] { burn_cpu_usec(200'000); });
    const auto own_usec = [] { return static_cast<double>(std::clock()); };

    EXPECT_GT(gen_get_usec_cpu() - own_usec(), 150'000);
    EXPECT_NEAR(gen_get_sec_cpu() * 1000, gen_get_tick_count(), 50);
    gen_disable_windows_cpu_time_hack();
    EXPECT_NEAR(gen_get_usec_cpu(), own_usec(), 50'000);

    uint64_t time = 0;
    EXPECT_INTERNAL_ERROR(gen_get_usec_user_and_kernel(nullptr, &time), "user != 0");
    EXPECT_INTERNAL_ERROR(gen_get_usec_user_and_kernel(&time, nullptr), "kernel != 0");
}

TEST(TimeText, DatesEqualThoseOfTheDateProgramUnderAGermanLocale) {
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    for (const char* zone : {"UTC", "America/St_Johns", "Asia/Tokyo"}) {
        set_time_zone(zone);
        for (const int64_t seconds : {JULY_14_2017, int64_t{1'696'400'000}, int64_t{4'107'542'399}, int64_t{-1}}) {
            const std::string expected =
                output_of({"date", "-d", "@" + std::to_string(seconds), "+%a %b %d %T %Y|%F %T|%a %b %d %T.005 %Y"},
                          {.environment = {{"LC_ALL", "C"}}});
            EXPECT_EQ(gen_get_date_and_time(seconds) + "|" + gen_get_iso_style_date_and_time(seconds) + "|" +
                          gen_get_formatted_time_from_milliseconds(seconds * 1000 + 5) + "\n",
                      expected);
        }
    }
    EXPECT_THAT(gen_get_current_time(), testing::MatchesRegex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"));
    EXPECT_EQ(gen_get_current_date_and_time().size(), 24u);
}

TEST(TimeText, AFormatThatDoesNotFitLeavesTheOutputAlone) {
    set_time_zone("UTC");
    const std::string padding(245, '.');
    std::string text = "old";
    EXPECT_FALSE(gen_format_date_and_time(JULY_14_2017, &text, (padding + ".%Y").c_str()));
    EXPECT_FALSE(gen_format_current_date_and_time(&text, ""));
    EXPECT_FALSE(gen_format_date_and_time(INT64_MAX, &text, "%Y"));
    EXPECT_EQ(text, "old");
    EXPECT_EQ(gen_get_date_and_time(INT64_MAX), "");

    EXPECT_TRUE(gen_format_current_date_and_time(nullptr, "%Y"));
    EXPECT_TRUE(gen_format_date_and_time(JULY_14_2017, &text, (padding + "%Y").c_str()));
    EXPECT_EQ(text, padding + "2017");
}

TEST(TimeText, Durations) {
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00"},        {59.999, "00:00:59"},       {3725, "01:02:05"},   {86'399, "23:59:59"},
        {86'400, "1:00:00:00"}, {1'000'000, "11:13:46:40"}, {-61.5, "-00:01:01"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(gen_format_elapsed_sec(seconds), text);
    }
    EXPECT_EQ(gen_format_elapsed_time(INT64_MIN), "-106751991167300:15:30:08");
}

TEST(TimeUnits, LookUpAndAppend) {
    EXPECT_EQ(GEN_TIME_UNIT::get_magnitude(GEN_TIME_UNIT::PICOSECOND), -12);
    EXPECT_EQ(GEN_TIME_UNIT::get_short_name(GEN_TIME_UNIT::MICROSECOND), "us");
    EXPECT_EQ(GEN_TIME_FREQ::get_long_name(GEN_TIME_FREQ::MEGAHERTZ), "megahertz");

    std::list<std::string> names;
    EXPECT_EQ(GEN_TIME_UNIT::get_short_name_list(&names), 5);
    EXPECT_EQ(GEN_TIME_FREQ::get_long_name_list(&names), 4);
    EXPECT_THAT(names, ElementsAre("s", "ms", "us", "ns", "ps", "hertz", "kilohertz", "megahertz", "gigahertz"));

    std::list<GEN_TIME_FREQ_DATA> rows;
    ASSERT_EQ(GEN_TIME_FREQ::get_entire_list(&rows), 4);
    EXPECT_EQ(rows.back().m_magnitude, 9);

    EXPECT_INTERNAL_ERROR(GEN_TIME_UNIT::get_magnitude(GEN_TIME_UNIT::UNIT_ENUM{5}), "index for time unit enum.");
    EXPECT_INTERNAL_ERROR(GEN_TIME_FREQ::get_long_name(GEN_TIME_FREQ::FREQ_ENUM{4}), "index for time freq enum.");
}

}  // namespace
