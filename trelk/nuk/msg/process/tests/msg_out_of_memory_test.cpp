#include <gmock/gmock.h>

#include <filesystem>

#include "testing/child_process.h"
#include "testing/files.h"

namespace {

using namespace brenvox_testing;
using testing::HasSubstr;
using testing::MatchesRegex;

// Long, and full of what could be taken for the size field.
const std::string PROGRAM = "%s%n%d" + std::string(200, 'p');
const std::string TEXT_PATTERN = "Out of memory in module " + PROGRAM + " \\([1-9][0-9]+ megabytes used\\)\\.\n";

CHILD_RESULT exhaust(const char* option) {
    // Outside the installation, as a user's own program is.
    const std::filesystem::path probe = staged_file("msg_process_probe");
    std::filesystem::copy_file(probe, PROGRAM);
    return run_child({"./" + PROGRAM, option, "exhaust"},
                     {.environment = {{"LD_LIBRARY_PATH", probe.parent_path().string()}}});
}

std::string report_fields() {
    return output_of(
        {"xmllint", "--xpath", "concat(/*/executable, '|', /*/sub_system, '|', /*/error)", "serv_req_info.txt"});
}

TEST(OutOfMemory, TellsTheConsoleAndLeavesAReport) {
    const CHILD_RESULT result = exhaust("ask-ui");
    EXPECT_EQ(result.exit_code, 5);
    EXPECT_EQ(result.out, "console\n");
    EXPECT_THAT(result.err, MatchesRegex(TEXT_PATTERN));
    EXPECT_EQ(report_fields(), PROGRAM + "|MEM|*** Fatal Error: " + result.err);
}

TEST(OutOfMemory, TellsATclParent) {
    const CHILD_RESULT result = exhaust("tcl");
    EXPECT_EQ(result.exit_code, 5);
    EXPECT_EQ(result.err, "");
    write_file(
        "parent.tcl",
        "proc msg_tcl_post_message {report form} {puts [string trim [lsearch -inline $form *Out*]]}\n" + result.out);
    EXPECT_THAT(output_of({"tclsh", "parent.tcl"}), MatchesRegex(TEXT_PATTERN));
}

TEST(OutOfMemory, TellsAJsonParent) {
    const CHILD_RESULT result = exhaust("json");
    EXPECT_EQ(result.exit_code, 5);
    EXPECT_THAT(output_of({"python3", "-c", "import json; print(json.loads(input())['text'])"}, {.input = result.out}),
                MatchesRegex(TEXT_PATTERN));
}

TEST(OutOfMemory, WithoutAConsoleStillLeavesTheReport) {
    EXPECT_EQ(exhaust("no-stderr").exit_code, 5);
    EXPECT_THAT(report_fields(), HasSubstr("|MEM|"));
}

TEST(OutOfMemory, UnwritableReportIsAnInternalError) {
    const CHILD_RESULT result = exhaust("missing-project");
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_THAT(result.out, HasSubstr("Internal Error: Sub-system: MSG"));
    EXPECT_THAT(result.out, HasSubstr("serv_req_info.txt: cannot open file"));
}

}  // namespace
