#include "trelk/nuk/gen/time/gen_stopwatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <sstream>

#include "trelk/nuk/gen/time/gen_process_stopwatch.h"
#include "trelk/nuk/gen/time/tests/cpu_work.h"

namespace {

constexpr unsigned int WALLCLOCK = GEN_STOPWATCH::WALLCLOCK;
constexpr unsigned int CPU = GEN_STOPWATCH::KERNEL | GEN_STOPWATCH::USER;
constexpr double CPU_TOLERANCE = 20'000;

// 100 ms running, 100 ms stopped, 50 ms running.
double cpu_usec_of_two_laps(GEN_STOPWATCH& watch) {
    watch.start();
    burn_cpu_usec(100'000);
    watch.stop();
    burn_cpu_usec(100'000);
    watch.stop();
    watch.start();
    burn_cpu_usec(50'000);
    watch.start();
    return static_cast<double>(watch.lap_usec(CPU));
}

TEST(Stopwatch, KeepsTheLastLapOrTheSum) {
    GEN_STOPWATCH last_lap;
    EXPECT_NEAR(cpu_usec_of_two_laps(last_lap), 50'000, CPU_TOLERANCE);
    EXPECT_NEAR(last_lap.lap_usec(CPU), 0, CPU_TOLERANCE) << "a reading begins the next lap";

    GEN_STOPWATCH sum(true);
    EXPECT_NEAR(cpu_usec_of_two_laps(sum), 150'000, CPU_TOLERANCE);
    sum.set_types(WALLCLOCK);
    const uint64_t wallclock = sum.lap_usec(WALLCLOCK);
    EXPECT_GE(wallclock, 140'000u);
    burn_cpu_usec(1000);
    EXPECT_EQ(sum.lap_usec(WALLCLOCK), wallclock) << "changing the kinds stops it";
    sum.reset();
    EXPECT_EQ(sum.lap(WALLCLOCK), "0 seconds");
}

TEST(Stopwatch, KindsThatAreNotMeasured) {
    GEN_STOPWATCH all;
    for (const unsigned int type : {0, 3, 5, 7, 8}) {
        EXPECT_EQ(all.lap_usec(type), 1'000'000'000'000'000u) << type;
    }
    GEN_STOPWATCH wallclock_only(false, WALLCLOCK);
    EXPECT_EQ(wallclock_only.lap_seconds(CPU), 1'000'000'000);
    EXPECT_EQ(wallclock_only.lap_str(7), "0 seconds");
    EXPECT_EQ(wallclock_only.lap_str(CPU), "ERROR - INVALID FLAGS IN GEN_STOPWATCH::lap_str!");
    EXPECT_EQ(GEN_STOPWATCH(false, 15).lap_str(9), wallclock_only.lap_str(0));
}

TEST(Stopwatch, TextsIgnoreTheLocale) {
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    GEN_STOPWATCH watch;
    watch.start();
    burn_cpu_usec(30'000);
    watch.stop();
    const auto number = [&](unsigned int type) { return (std::ostringstream() << watch.lap_time(type)).str(); };
    const std::string wall = number(1), kernel = number(2), user = number(4), total = number(6);

    EXPECT_EQ(watch.lap_str(1), wall + " seconds");
    EXPECT_EQ(watch.lap_str(2), kernel + " seconds");
    EXPECT_EQ(watch.lap_str(3), wall + " seconds (" + kernel + "kernel)");
    EXPECT_EQ(watch.lap_str(4), user + " seconds");
    EXPECT_EQ(watch.lap_str(5), wall + " seconds (" + user + "user)");
    EXPECT_EQ(watch.lap_str(6), total + " seconds (" + user + " user, " + kernel + " kernel)");
    EXPECT_EQ(watch.lap_str(7), total + " seconds (" + wall + " wallclock, " + user + " user, " + kernel + " kernel)");
}

TEST(ProcessStopwatch, RoundsAndPrintsItsTotals) {
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    setenv("debug_msg", "on", 1);
    GEN_PROCESS_STOPWATCH watch("fit");
    watch.start();
    burn_cpu_usec(420'000);
    EXPECT_EQ(watch.get_elapsed_cpu_time(), 0);
    burn_cpu_usec(130'000);
    watch.stop();
    burn_cpu_usec(100'000);
    EXPECT_EQ(watch.get_elapsed_cpu_time(), 1);

    testing::internal::CaptureStdout();
    watch.print_stats();
    EXPECT_THAT(
        testing::internal::GetCapturedStdout(),
        testing::MatchesRegex(R"(.*PROCESS_STOPWATCH\(fit\): user time: 0\.[0-9]{6} seconds.*)"
                              R"(: kernel time: 0\.[0-9]{6} seconds.*: user\+kernel time: 0\.5[0-9]{5} seconds.*)"));
    watch.reset();
    EXPECT_EQ(watch.get_elapsed_cpu_time(), 0);
}

}  // namespace
