#include "trelk/nuk/msg/crash/msg_crash_report_manager.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/saved_preferences.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"

namespace {

using namespace brenvox_testing;
using testing::HasSubstr;

constexpr char REPORT[] = "cr_ie_info.json";

MSG_CRASH_REPORT_MANAGER& manager() {
    return *MSG_CRASH_REPORT_MANAGER::get_crash_report_manager();
}

// A child's report, spread over several lines; `edition` is JSON text.
std::string child_report(const std::string& edition) {
    return R"({"system": {"platform": "p", "os_name": "n", "os_version": "o"},

        "error": {"executable": "child", "error_message": "boom"},
        "brenvox": {"brenvox_bits": "32", "version": "v", "build": "b", "edition": )" +
           edition + "}}";
}

std::string facts() {
    const MSG_CRASH_REPORT_MANAGER& m = manager();
    return std::string(m.get_platform()) + m.get_os_name() + m.get_os_version() + m.get_executable() +
           m.get_brenvox_bits() + m.get_brenvox_version() + m.get_brenvox_build() + m.get_brenvox_edition();
}

void write_error() {
    manager().write_internal_error_json_file("cut \xC3", "", "7", "", "");
}

// The manager lives as long as the process: each test turns its switches off again, as they start, and puts the
// preference back.
struct CrashReport : testing::Test {
    void TearDown() override {
        manager().enable_crash_reporter(false);
        manager().set_crash_report_generation(false);
        manager().set_crash_from_ipc(false);
    }
    SAVED_PREFERENCES preferences;
};

TEST_F(CrashReport, IsWrittenOnlyWithBothSwitchesOn) {
    manager().initialize_crash_report();
    manager().enable_crash_reporter(true);
    ASSERT_TRUE(cfg_set_user_ini_off(SEND_CRASH_REPORT));
    manager().set_crash_report_flags();
    write_error();
    manager().enable_crash_reporter(false);
    manager().set_crash_report_generation(true);
    write_error();
    EXPECT_FALSE(file_exists(REPORT));

    manager().enable_crash_reporter(true);
    manager().set_crash_report_flags();
    write_error();
    EXPECT_EQ(output_of({"python3", "-c", "import json; print(ascii(json.load(open('cr_ie_info.json'))['error']))"}),
              "{'comment': 'not_applicable', 'error_message': 'cut \\ufffd', 'executable': 'nuk_msg_crash_test', "
              "'line': '7', 'source_file': 'unknown', 'stack_trace': 'unknown', 'subsystem': 'unknown'}\n");
}

// The facts are empty only in a process that has not started a report yet.
TEST_F(CrashReport, ChildsReportIsReadCommentedAndRemoved) {
    if (ran_in_fresh_process()) {
        return;
    }
    EXPECT_EQ(facts(), "");
    write_file(REPORT, child_report('"' + std::string(20'000, 'e') + '"'));
    ASSERT_TRUE(manager().build_json_object_from_crash_report());
    EXPECT_EQ(facts(), "pnochild32vb" + std::string(10'000, 'e'));

    // The report is replaced, not rewritten: a second name of the old file keeps the old content whole.
    std::filesystem::create_hard_link(REPORT, "child.json");
    manager().update_comment_and_send_crash_report("I clicked");
    EXPECT_THAT(read_file(REPORT), HasSubstr(R"({"comment":"I clicked","error_message":"boom","executable":"child"})"));
    EXPECT_EQ(read_file("child.json"), child_report('"' + std::string(20'000, 'e') + '"'));
    EXPECT_STREQ(manager().get_brenvox_bits(), "64");

    manager().remove_crash_report();
    EXPECT_FALSE(file_exists(REPORT));
    EXPECT_FALSE(manager().build_json_object_from_crash_report());
}

TEST_F(CrashReport, BadFileChangesNothing) {
    manager().initialize_crash_report();
    const std::string own_facts = facts();
    const std::string cases[] = {"", "[]", "{}", child_report("3"), child_report("\"e\"").substr(0, 90)};
    for (const std::string& content : cases) {
        write_file(REPORT, content);
        EXPECT_FALSE(manager().build_json_object_from_crash_report()) << content;
        EXPECT_EQ(facts(), own_facts) << content;
    }
    manager().update_comment_and_send_crash_report("");
    EXPECT_THAT(read_file(REPORT), HasSubstr(R"("executable":"nuk_msg_crash_test")"));
}

}  // namespace
