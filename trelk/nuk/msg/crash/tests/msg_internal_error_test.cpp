#include "trelk/nuk/msg/crash/msg_internal_error.h"

#include <gmock/gmock.h>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "testing/outside_installation.h"
#include "testing/saved_preferences.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"
#include "trelk/nuk/err/err_exception.h"

namespace {

using namespace brenvox_testing;
using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr char REPORT_FILE[] = "serv_req_info.txt";
constexpr char NOTIFICATION_FILE[] = "cloud_notify_err.txt";
constexpr char NO_TRACE[] = "msg_suppress_ie_stack_trace=on";
const std::string HEAD = "Internal Error: Sub-system: FIO, File: /brenvox/fio/fio_path, Line: 12\nx < 0\nsecond { line";

// The standard output of a probe that must end with exit code 2.
std::string crash(std::vector<std::string> arguments, const std::string& settings = "", const char* build = "0") {
    arguments.insert(arguments.begin(), staged_file("msg_crash_probe"));
    const CHILD_RESULT result =
        run_child(arguments, {.environment = {{"BRENVOX_INI_VARS", settings}, {"PBUILD_BUILD", build}}});
    EXPECT_EQ(result.exit_code, 2) << result.out << result.err;
    return result.out;
}

std::string element(const std::string& path, const char* file = REPORT_FILE) {
    return output_of({"xmllint", "--xpath", "string(/internal_error/" + path + ")", file});
}

TEST(InternalError, ShowsATraceFromTheCallerAndWritesTheReportFile) {
    const std::string out = crash({"report"});
    EXPECT_THAT(out, StartsWith(HEAD));
    EXPECT_THAT(out, ContainsRegex("\nStack Trace:\n[^\n]*break_invariant"));
    EXPECT_THAT(out, EndsWith("End-trace\n\n"));

    EXPECT_EQ(element("*[1][self::sub_system]"), "ERR\n");
    EXPECT_THAT(element("*[2][self::callstack]"), HasSubstr("break_invariant"));
    EXPECT_EQ(element("*[3][self::error]"), "*** Fatal Error: x < 0\nsecond { line\n");
    EXPECT_THAT(element("*[4][self::date]"), ContainsRegex(":[0-9]{2} [0-9]{4}\n\n$"));
    EXPECT_THAT(element("*[5][self::version]"), StartsWith("Version "));
    EXPECT_EQ(list_directory("."), std::vector<std::string>{REPORT_FILE});
}

TEST(InternalError, SettingsAndCallbacksShapeTheText) {
    EXPECT_EQ(crash({"--one-processor", "report"}, NO_TRACE), HEAD + "\n");
    EXPECT_EQ(element("callstack"), "\n");
    EXPECT_EQ(crash({"--eight-processors", "--custom-info", "report"}, NO_TRACE),
              HEAD + "\nwhile routing\nProcessors in use: 8\n");
    EXPECT_THAT(crash({"report"}, "msg_ie_show_unwinder_info=on"), ContainsRegex("\nUnwinder: .+\nStack depth: [1-9]"));
    EXPECT_THAT(crash({"report"}, "msg_ie_show_unwinder_info=off"), Not(HasSubstr("Unwinder")));
}

TEST(InternalError, PrefersTheProjectDirectoryAndSurvivesAMissingOne) {
    EXPECT_THAT(crash({"--project", "--reporter", "report"}), StartsWith(HEAD));
    write_file("project/keep", "");
    crash({"--project", "report"});
    EXPECT_EQ(element("sub_system", "project/serv_req_info.txt"), "ERR\n");
    EXPECT_FALSE(file_exists(REPORT_FILE));
}

TEST(InternalError, QuietReportIsOnlyADebugMessage) {
    EXPECT_EQ(crash({"quiet"}), "");
    EXPECT_EQ(element("error"), "*** Fatal Error: hushed\n");
    EXPECT_THAT(crash({"quiet"}, "debug_msg=on"),
                HasSubstr("Debug: MSG: Internal Error: Sub-system: FIO, File: a.cpp"));
    EXPECT_THAT(crash({"quiet"}, "msg_ie_always_user_visible=on"), StartsWith("Internal Error: "));
}

TEST(InternalError, NotifiesOnlyOfShownReportsAndWhenAsked) {
    const SAVED_PREFERENCES saved;
    ASSERT_TRUE(cfg_set_user_ini_on(CLOUD_SEND_END_FLOW_NOTIFICATIONS) && cfg_write_user_ini_file());
    crash({"quiet"});
    crash({"report"}, "notify_dont_post_ie=on");
    crash({"report"}, "", "10");
    EXPECT_FALSE(file_exists(NOTIFICATION_FILE));
    crash({"report"}, NO_TRACE);
    EXPECT_EQ(read_file(NOTIFICATION_FILE), HEAD + "\n");
}

TEST(InternalError, FillsTheCrashReport) {
    crash({"--reporter", "report"});
    EXPECT_EQ(output_of({"python3", "-c",
                         "import json; e = json.load(open('cr_ie_info.json'))['error']\n"
                         "print(*(e[k] for k in 'executable error_message source_file line subsystem'.split()),"
                         "      'break_invariant' in e['stack_trace'], sep='|')"}),
              "msg_crash_probe|second { line|/brenvox/fio/fio_path|12|FIO|True\n");
}

TEST(InternalError, NamesAProgramThatLiesOutsideTheInstallation) {
    CHILD_OPTIONS options;
    const std::string program = copy_outside_installation("msg_crash_probe", options);
    const CHILD_RESULT result = run_child({program, "--reporter", "fault"}, options);
    EXPECT_EQ(result.exit_code, 2) << result.err;
    EXPECT_THAT(result.out, HasSubstr("\nModule: msg_crash_probe\n"));
    EXPECT_EQ(
        output_of({"python3", "-c", "import json; print(json.load(open('cr_ie_info.json'))['error']['executable'])"}),
        "msg_crash_probe\n");
}

TEST(InternalError, ReportFileHoldsOnlyWholeCharacters) {
    crash({"--reporter", "stray-byte"});
    EXPECT_EQ(element("error"), "*** Fatal Error: x < 0\nsecond \xEF\xBF\xBD line\n");
    EXPECT_EQ(output_of({"python3", "-c",
                         "import json; print(json.load(open('cr_ie_info.json'))['error']['error_message'])"}),
              "second \xEF\xBF\xBD line\n");

    crash({"long"}, NO_TRACE);
    EXPECT_EQ(element("error"), "*** Fatal Error: " + std::string(9999, 'a') + "\n");
}

TEST(InternalError, CustomHandlerReplacesDisplayAndFiles) {
    const std::string arguments = "handled x < 0|d:\\build\\brenvox\\fio\\fio_path|12|";
    EXPECT_EQ(crash({"--handler", "report"}, NO_TRACE), arguments + "flat\n");
    EXPECT_THAT(crash({"--handler", "report"}), ContainsRegex("\\|deep\n[^\n]*break_invariant"));
    EXPECT_FALSE(file_exists(REPORT_FILE));
}

TEST(InternalError, ReachesATclParentWhole) {
    const std::string script = "proc msg_tcl_internal_error {report text} {puts $text}\n";
    write_file("parent.tcl", script + crash({"--tcl", "report"}, NO_TRACE));
    EXPECT_EQ(output_of({"tclsh", "parent.tcl"}), HEAD + "\n");
}

TEST(InternalError, FaultOnAWorkerIsTracedWhateverTheSettingsSay) {
    const std::string out = crash({"--handler", "--eight-processors", "fault"}, NO_TRACE);
    EXPECT_THAT(out, StartsWith("\n*** Fatal Error: Access Violation"));
    EXPECT_THAT(out, HasSubstr("\nModule: msg_crash_probe\nProcessors in use: 8\n"));
    EXPECT_THAT(out, ContainsRegex("\nStack Trace:\n[^\n]*write_to_null"));
    EXPECT_THAT(element("callstack"), HasSubstr("write_to_null"));
}

TEST(InternalError, StackOverflowIsReportedInFull) {
    EXPECT_THAT(crash({"--reporter", "overflow"}), HasSubstr("overflow_the_stack"));
    EXPECT_TRUE(file_exists(REPORT_FILE) && file_exists("cr_ie_info.json"));
}

TEST(InternalError, TwoThreadsMakeOneReport) {
    const std::string out = crash({"two-threads"});
    EXPECT_EQ(out.rfind("Internal Error"), 0);
    EXPECT_THAT(out, EndsWith("End-trace\n\n"));
    EXPECT_EQ(element("sub_system"), "ERR\n");
}

TEST(InternalError, ErrorInsideAReportEndsTheProcess) {
    const CHILD_RESULT result = run_child({staged_file("msg_crash_probe"), "--failing-display", "report"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_THAT(result.err, HasSubstr("the display is broken"));
}

TEST(InternalError, ThrowingExitLeavesTheReporterUsable) {
    EXPECT_FALSE(MSG_INTERNAL_ERROR::get_internal_error());
    const bool threw = err_throw_exceptions();
    const bool suppressed = MSG_INTERNAL_ERROR::get_suppress_ie_stack_trace();
    err_set_throw_exceptions(true);
    MSG_INTERNAL_ERROR::set_suppress_ie_stack_trace(true);
    for (const int width : {3, 5000}) {
        try {
            MSG_INTERNAL_ERROR::report_varg("FIO", "a.cpp", 1, "%0*d", width, 0);
        } catch (char* text) {
            const std::string expected(std::min(width, 4095), '0');
            EXPECT_EQ(text, expected);
            EXPECT_EQ(element("error"), "*** Fatal Error: " + expected + "\n");
        }
    }
    EXPECT_TRUE(MSG_INTERNAL_ERROR::get_internal_error());
    err_set_throw_exceptions(threw);
    MSG_INTERNAL_ERROR::set_suppress_ie_stack_trace(suppressed);
}

TEST(InternalError, PrintsAStackAndGoesOn) {
    const std::string out = output_of({staged_file("msg_crash_probe"), "trace"});
    EXPECT_THAT(out,
                ContainsRegex("^Stack Trace:\nDescription: why\nModule: FIO\nFile: a.cpp\nLine: 3\n[^\n]*print_trace"));
    EXPECT_THAT(out, EndsWith("still running\n"));
}

TEST(XmlEntities, AreEncodedOnce) {
    std::string text = "<a b=\"'&lt;'\">";
    msg_encode_xml_entities(&text);
    EXPECT_EQ(text, "&lt;a b=&quot;&apos;&amp;lt;&apos;&quot;&gt;");
    EXPECT_INTERNAL_ERROR(msg_encode_xml_entities(nullptr), "string_to_encode != 0");
}

}  // namespace
