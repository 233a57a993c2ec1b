#include "trelk/nuk/ktl/ktl_profiler.h"

#include <gmock/gmock.h>

#include <clocale>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/ktl/ktl_md5.h"
#include "trelk/nuk/ktl/ktl_regexp.h"

namespace {

using namespace brenvox_testing;

constexpr unsigned TIMES = KTL_PROFILER::CPU_TIME | KTL_PROFILER::WALL_CLOCK_TIME;
constexpr unsigned MEMORY = KTL_PROFILER::TRACKED_MEMORY | KTL_PROFILER::VIRTUAL_MEMORY;

std::string debug_output_of(void (*body)()) {
    const CHILD_RESULT result = run_forked([body] {
        std::setlocale(LC_ALL, "de_DE.utf8");
        cfg_process_ini_string("debug_msg=on;ktl_profiler_to_file=on", true);
        body();
    });
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result.out;
}

std::string with_figures_masked(std::string text) {
    KTL_REGEXP(R"(\d+\.\d{6})", true).replace(text, "T", true);
    KTL_REGEXP(R"(-?\d+)", true).replace(text, "N", true);
    return text;
}

TEST(KtlProfiler, ReportsTheChosenKindsAsMessageAndCsv) {
    const std::string output = debug_output_of([] {
        const KTL_PROFILER memory("A", "a \"b\", %s", MEMORY);
        const KTL_PROFILER times("A", "B", TIMES);
        const KTL_PROFILER disabled("A", "C", TIMES, false);
    });
    EXPECT_EQ(with_figures_masked(output),
              "Debug: A: PROFILE B: TIME = Ts, WC_TIME = Ts\n"
              "Debug: A: PROFILE a \"b\", %s:MEM = N, VMEM = N\n");
    EXPECT_EQ(
        with_figures_masked(output_of(
            {"python3", "-c", "import csv\nfor r in csv.reader(open('ktl_profiler_output.csv')): print(*r, sep='|')"})),
        "SUBSYS|NAME|CPU TIME|WC TIME|MEM_START|MEM_END|MEM_DIFF|VMEM_START|VMEM_END|VMEM_DIFF\n"
        "A|B|T|T||||||\n"
        "A|a \"b\", %s|||N|N|N|N|N|N\n");
}

TEST(KtlProfiler, AParentIsChargedWithWhatItsChildrenMeasured) {
    const std::string output = debug_output_of([] {
        const KTL_RECURSIVE_PROFILER outer("A", "outer", TIMES);
        const KTL_RECURSIVE_PROFILER inner("A", "inner", KTL_PROFILER::WALL_CLOCK_TIME);
        KTL_MD5(std::string(100'000, 'x').c_str());
    });
    KTL_REGEXP expected(
        "Debug: A: PROFILE inner:>>WC_TIME = (\\S+)\n"
        "Debug: A: PROFILE outer:> TIME = \\S+, TOTAL_WC_TIME = \\S+, EXCLUSIVE_WC_TIME = \\S+, CHILD_WC_TIME = \\1\n",
        true);
    EXPECT_TRUE(expected.exact_match_exists(output)) << output;
}

TEST(KtlProfiler, WarnsOnceWhenTheFileCannotBeWritten) {
    write_file("ktl_profiler_output.csv/in the way", "");
    const std::string output = debug_output_of([] {
        const KTL_PROFILER first("A", "B", 0);
        const KTL_PROFILER second("A", "C", 0);
    });
    EXPECT_THAT(output, testing::MatchesRegex("Debug: KTL: Warning: Cannot open [^\n]*csv for writing.\n"
                                              "Debug: A: PROFILE C:\nDebug: A: PROFILE B:\n"));
}

}  // namespace
