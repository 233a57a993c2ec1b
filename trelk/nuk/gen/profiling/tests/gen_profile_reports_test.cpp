#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "testing/child_process.h"
#include "testing/fresh_process.h"
#include "trelk/nuk/gen/obfuscation/gen_obfuscator.h"
#include "trelk/nuk/gen/profiling/gen_cookie_db.h"
#include "trelk/nuk/gen/profiling/tests/profiling_fixture.h"

namespace {

using namespace brenvox_testing;
using namespace std::chrono_literals;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;
using BINS = GEN_PROFILE_BINS;
using ProfileReports = PROFILING_FIXTURE;

TEST_F(ProfileReports, ChildrenAndOtherAddUpToTheirParent) {
    start({"gen_print_profile_bins"});
    {
        const GEN_PROFILER parent("T", "100%s");
        burn_cpu(50ms);
        const GEN_PROFILER child("T", "child", DEFERRED);
        std::this_thread::sleep_for(80ms);
    }
    BINS::set_process_log_suffix("s2");
    finish();

    const std::string report = read_file("profile_bins_app_s2.log");
    EXPECT_THAT(report, StartsWith(" count\tcpu time (s)\twc time (s)\tclock errors\twc est time (s)\t"
                                   "start mem (MiB)\tend mem (MiB)\tpeak mem (MiB)\tname\n     1\t        0."));
    EXPECT_THAT(report, ContainsRegex("\tapp::OTHER\n\nEstimated bin overhead was [0-9.]+s \\([0-9.]+s WC\\)\n$"));
    const std::vector<ROW> rows = read_report("profile_bins_app_s2.log");
    ASSERT_EQ(rows.size(), 5u);
    const ROW &parent = rows[1], &child = rows[2], &other = rows[3];
    EXPECT_EQ(other.path, "app::100%s::OTHER");
    EXPECT_GE(child.wc, 0.07);
    EXPECT_GE(other.cpu, 0.04);
    EXPECT_NEAR(child.wc + other.wc, parent.wc, 0.016);
    EXPECT_NEAR(child.cpu + other.cpu, parent.cpu, 0.016);
}

// The obfuscator reads its switch once in a process, and a fork starts from what this one read.
TEST_F(ProfileReports, SettingsDecideWhetherAReportIsWritten) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    const auto writes_report = [](const std::map<std::string, std::string>& settings, bool disable = false) {
        const auto program = [&] {
            setenv("gen_print_profile_bins", "on", 0);
            BINS::initialize("app", false, false);
            if (disable) {
                BINS::disable_process_log();
            }
            finish();
        };
        run_forked(program, {.environment = settings});
        return std::filesystem::remove("profile_bins_app.log");
    };
    EXPECT_FALSE(writes_report({}));
    EXPECT_TRUE(writes_report({{"gen_obfuscator_is_enabled_gen_profile_bins", "on"}}));
    EXPECT_TRUE(writes_report({{"gen_hybrid_granularity_verbose_call", "3"}}));
    EXPECT_FALSE(writes_report({{"gen_hybrid_granularity_verbose_call", "3"}}, true));
    EXPECT_FALSE(writes_report({{"gen_hybrid_granularity_verbose_call", "3"}, {"gen_print_profile_bins", "off"}}));
}

TEST_F(ProfileReports, TaggedReportGathersBinsUnderTheirTagInEachRun) {
    for (int run = 0; run < 2; ++run) {
        start({"gen_print_profile_bins"});
        const GEN_PROFILE_BIN* const load = BINS::open("T", "load", IMMEDIATE);
        for (const char* name : {"IO", "read"}) {
            const GEN_PROFILER tagged("T", name, IMMEDIATE, "IO");
            std::this_thread::sleep_for(40ms);
        }
        load->close();
        load->dump("early.log", true);
        {
            const GEN_PROFILER save("T", "Save", IMMEDIATE, "IO");
            visit("nested", IMMEDIATE, "IO");
            visit("sum", IMMEDIATE, "Calc");
        }
        finish();

        EXPECT_THAT(outline("profile_bins_tagged_app.log"),
                    ElementsAre("1 app", "1 app::Calc", "1 app::Calc::Save", "1 app::Calc::Save::sum",
                                "0 app::Calc::Save::OTHER", "0 app::Calc::OTHER", "1 app::IO", "1 app::IO::load",
                                "1 app::IO::load::IO", "1 app::IO::load::read", "0 app::IO::load::OTHER",
                                "1 app::IO::Save", "1 app::IO::Save::nested", "0 app::IO::Save::OTHER",
                                "0 app::IO::OTHER", "1 app::load", "0 app::OTHER"));
        const std::vector<ROW> rows = read_report("profile_bins_tagged_app.log");
        ASSERT_EQ(rows.size(), 17u);
        EXPECT_GE(rows[6].wc, 0.07);
        EXPECT_NEAR(rows[7].wc + rows[15].wc, read_report()[1].wc, 0.016);  // the moved and the remaining time
    }
    EXPECT_THAT(messages(), Not(HasSubstr("could be corrupt")));
}

// A suffix from a script names files in the working directory, never elsewhere.
TEST_F(ProfileReports, ASuffixWithSeparatorsStaysInTheFileName) {
    std::filesystem::create_directories("a/b");
    std::filesystem::current_path("a/b");
    start({"gen_print_profile_bins"});
    { const GEN_PROFILER tagged("T", "IO", IMMEDIATE, "IO"); }
    BINS::set_process_log_suffix("../../e\\f");
    finish();
    EXPECT_THAT(list_directory("."), testing::UnorderedElementsAre("profile_bins_app_.._.._e_f.log",
                                                                   "profile_bins_tagged_app_.._.._e_f.log"));
    EXPECT_THAT(read_file("profile_bins_app_.._.._e_f.log"), HasSubstr("\tapp::IO\n"));
    std::filesystem::current_path("../..");
    EXPECT_THAT(list_directory("."), testing::ElementsAre("a"));
}

TEST_F(ProfileReports, DumpPostsAnIndentedTreeOrSaysWhyNot) {
    start({"gen_profile_bins_tcmalloc_stats"});
    const GEN_PROFILE_BIN* const bin = BINS::open("GROUP", "outer", IMMEDIATE);
    visit("inner");
    bin->dump(nullptr);
    EXPECT_THAT(messages(), EndsWith("Warning: bin still open (1 times), cannot dump: app/outer\n"));
    bin->close();
    bin->dump(nullptr);
    EXPECT_THAT(messages(), ContainsRegex("GROUP:  count cpu .* unmapped mem \\(MiB\\) name\nGROUP: [ 0-9.]+ outer\n"
                                          "GROUP: [ 0-9.]+ \\| inner\nGROUP: [ 0-9.]+ \\| OTHER\n$"));
    for (const char* file : {"missing/report.log", "/dev/full"}) {
        bin->dump(file);
        EXPECT_THAT(messages(), EndsWith("WC)\nGEN: Error - couldn't print profile bins (disk probably full)\n"));
    }
}

TEST_F(ProfileReports, ObfuscatedReportCanBeClarified) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    pretend_development_build();
    setenv("gen_mem_fileline_profile_bin", "nothing", 1);  // makes a bin close itself by name
    start({"gen_print_profile_bins", "gen_obfuscator_is_enabled_gen_profile_bins"});
    BINS::open("T", "SECRET::work", IMMEDIATE)->close();
    finish();
    EXPECT_THAT(read_file("profile_bins_app.log"),
                StartsWith("This file is obfuscated. To clarify, run: dorvin obfuscator clarify_report --file "
                           "<this file> --map_name gen_profile_bins\n count\t"));
    const std::string path = read_report().at(1).path;
    EXPECT_THAT(path, Not(HasSubstr("SECRET")));
    EXPECT_EQ(GEN::OBFUSCATOR::clarify_unmapped(path), "SECRET->work");
}

TEST_F(ProfileReports, StepsAreNumberedAndAnnouncedWithPointsInAnyLocale) {
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);

    start({"gen_print_profile_bins", "gen_log_open_close_profile_bins"});
    const auto step = [](const char* name) { return GEN_PROFILER("FLOW", name, GEN_PB_FLAGS_ALL, nullptr, name); };
    step("a");
    {
        const GEN_PROFILER second = step("b");
        const GEN_PROFILER quiet("T", "quiet", IMMEDIATE);
        step("c");
    }
    step("a");
    EXPECT_THAT(read_file("profile_bins_open_close_app.txt"),
                EndsWith("### Closed profile bin 'c' (1) ###\n### Closed profile bin 'b' (1) ###\n"
                         "### Opened profile bin 'a' (2) ###\n### Closed profile bin 'a' (2) ###\n"));
    finish();

    EXPECT_THAT(messages(), ContainsRegex("FLOW: Starting app Step 1 a .*Step 2 b .*Step 2\\.1 c .*Step 1 a "));
    EXPECT_THAT(messages(), ContainsRegex("FLOW:   Ending app Step 2 b at [-0-9]{10} [:0-9]{8} \\(peak virtual memory "
                                          "[0-9.]+ MB current allocated memory [0-9.]+ MB freed memory [0-9.]+ MB "
                                          "elapsed time: 00:00:..\\)\n"));
    EXPECT_THAT(messages(), ContainsRegex("FLOW: ### Closed profile bin 'a' \\(2\\) -- CPU time [0-9.]+s \\([0-9.]+s "
                                          "total, 0 failures\\); WC time .* total; Open 0\\.00 MiB, Peak"));
    EXPECT_THAT(read_file("profile_bins_app.log"), Not(HasSubstr(",")));
}

TEST_F(ProfileReports, TraceIsIndentedByDepth) {
    const auto program = [] {
        start({"debug_gen_bins"});
        visit("inner");
    };
    EXPECT_EQ(run_forked(program).err,
              "Opening bin 'GEN:app' with flags 7fffffff\n   Opening bin 'T:inner' with flags 200\n"
              "   Closing bin 'inner'\n   on_close: open bin is 'inner', asked to close 'inner' with flags 200\n");
}

TEST_F(ProfileReports, FlameChartIsJsonWhateverTheNames) {
    start({"gen_generate_flame_charts"});
    for (int i = 0; i < 15; ++i) {
        visit("say \"a\\b\"\t", DEFERRED);
    }
    finish();

    const std::vector<std::string> files = list_directory(".");
    const auto chart = std::ranges::find_if(files, [](const std::string& name) { return name.ends_with(".json"); });
    ASSERT_NE(chart, files.end());
    EXPECT_THAT(*chart, MatchesRegex("flame_chart_app-" + std::to_string(getpid()) + "-[0-9a-f]+\\.json"));
    EXPECT_THAT(read_file(*chart), StartsWith(R"([{"cat":"GEN","name":"app","ph":"B","pid":)"));
    EXPECT_EQ(output_of({"jq", "-r", "length, .[2].name, .[2].ph, (map(.ts) | . == sort)"},
                        {.input = read_file(*chart) + "]"}),
              "32\nsay \"a\\b\"\t\nE\ntrue\n");
}

TEST_F(ProfileReports, FlameChartThatCannotBeCreatedCostsOnlyMessages) {
    setenv("gen_generate_flame_charts", "on", 1);
    BINS::initialize("no/such/directory", true, false);
    EXPECT_NE(visit("work"), nullptr);
    finish();
    EXPECT_THAT(messages(), ContainsRegex("Generation abandoned.*Bad stream.*open failed.*close failed.*"
                                          "Failed to finalise flame chart.*Deleted all bins"));
    EXPECT_THAT(messages(), Not(ContainsRegex("Bad stream.*Bad stream")));
}

std::string cookie_row(std::string name, std::string value, const std::string& path) {
    name.resize(std::max<size_t>(name.size(), 60), ' ');
    value.resize(25, ' ');
    return name + "|" + value + "|" + path + "\n";
}

TEST_F(ProfileReports, CookieDatabaseSortsEachGroupAndAppendsTheNextRun) {
    const std::string long_name(70, 'n');
    gen_log_cookie("a", 5);
    start({"gen_print_cookie_log", "gen_print_cookie_out"});
    {
        const GEN_PROFILER bin("T", "first");
        gen_log_cookie("b", 5);
        gen_log_cookie("z", 3);
        gen_log_cookie("a", 5);
    }
    gen_log_cookie(long_name.c_str(), 1);
    gen_log_cookie(nullptr, 2);  // a null name counts as the empty one
    finish();
    start();
    gen_log_cookie("again", 0);
    finish();

    EXPECT_EQ(read_file("cookie_db_app.log"),
              "Cookie Database file for app\n\n" +
                  cookie_row("Description", "Hash Val", "Path" + std::string(16, ' ')) + std::string(200, '-') + "\n" +
                  cookie_row("z", "3", "app::first") + cookie_row("a", "5", "") + cookie_row("a", "5", "app::first") +
                  cookie_row("b", "5", "app::first") + cookie_row(long_name, "1", "app") + cookie_row("", "2", "app") +
                  cookie_row("again", "0", "app"));
}

TEST_F(ProfileReports, WorkersLogCookiesWhileBinsComeAndGo) {
    setenv("gen_print_cookie_log", "on", 1);  // without effect, since neither argument below is true
    setenv("gen_print_cookie_out", "on", 1);
    BINS::initialize("app", false, false);
    {
        std::vector<std::jthread> workers(4);
        for (std::jthread& worker : workers) {
            worker = std::jthread([] {
                for (int i = 0; i < 500; ++i) {
                    const GEN_PROFILER unrecorded("T", "worker");
                    gen_log_cookie("w", 7);
                }
            });
        }
        for (int i = 0; i < 500; ++i) {
            visit("main");
        }
    }
    finish();
    std::string rows;
    for (int i = 0; i < 2000; ++i) {
        rows += cookie_row("w", "7", "");
    }
    EXPECT_TRUE(read_file("cookie_db_app.out").ends_with("-\n" + rows));
}

}  // namespace
