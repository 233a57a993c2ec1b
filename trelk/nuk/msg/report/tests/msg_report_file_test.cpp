#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/msg/display/msg_display_spy.h"
#include "trelk/nuk/msg/report/tests/sample_messages.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace {

using namespace brenvox_testing;
using namespace sample;
using testing::ElementsAre;

std::string form_of(const MESSAGE& msg) {
    std::string form;
    msg->to_tcl_string(form);
    return form;
}

TEST(ReportFile, KeepsOneTreeOnEachLineAndReadsItsOwnPendingLines) {
    const MESSAGE written = tree(at_line(error(1, "two\nlines, a \\\n and a {"), 12), warning(2, "child\n"));
    MSG_REPORT_FILE file("top.log");
    EXPECT_TRUE(file.write_message(written.get()));
    EXPECT_TRUE(file.write_message(written.get()));

    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(file.read_messages());
        ASSERT_EQ(std::distance(file.begin_messages(), file.end_messages()), 2);
        EXPECT_EQ(form_of(MESSAGE((*file.begin_messages())->clone())), form_of(written));
    }
    EXPECT_EQ(std::ranges::count(read_file("top.log"), '\n'), 2);

    file.set_file_name("other.log");
    EXPECT_TRUE(file.write_message("text"));
    EXPECT_TRUE(file.reset_message_file());
    EXPECT_FALSE(file_exists("other.log"));
}

// The switch counts from the first write of the process on.
TEST(ReportFile, WithoutCachingEveryLineIsWrittenAtOnce) {
    if (ran_in_fresh_process()) {
        return;
    }
    cfg_set_on("DONT_CACHE_MSG_FILE");
    MSG_REPORT_FILE file("top.log");
    EXPECT_TRUE(file.write_message("a\nb"));
    EXPECT_TRUE(file.write_message("c"));
    EXPECT_EQ(read_file("top.log"), "a\\nb\nc\n");
    EXPECT_FALSE(MSG_REPORT_FILE("/dev/full").write_message("lost"));
}

TEST(ReportFile, FailsOnWhatCannotBeOpened) {
    write_file("folder.log/entry", "");
    write_file("text.zmsgdb", std::string(1000, 'x'));
    for (const char* name : {"missing.log", "missing.zmsg", "folder.log", "text.zmsgdb"}) {
        EXPECT_FALSE(MSG_REPORT_FILE(name).read_messages()) << name;
    }
    EXPECT_FALSE(MSG_REPORT_FILE("folder.log").write_message("lost"));

    MSG_REPORT report;
    report.set_report_file(FIO_PATH("folder.log"));
    EXPECT_EQ(report.get_report_file(), nullptr);
}

TEST(ReportFile, SkipsDamagedLinesRunsNothingAndLeavesTheInterpreterAlone) {
    const std::string good = form_of(warning(1, "good"));
    const std::string victim = form_of(tree(at_line(warning(2, "[set ::hit 1]"), 3), warning(3, "$x")));
    std::string content = "\n{\n" + good + " " + good + "\n" + good + "\r\n";
    std::mt19937 random(1);
    for (int i = 0; i < 3000; ++i) {
        std::string line = victim;
        line[random() % line.size()] = "{}\"\\ [9\0"[random() % 8];
        content += line.substr(0, i % 4 == 0 ? random() % line.size() : line.size()) + '\n';
    }
    write_file("top.log", content + good);

    Tcl_Interp* interp = ytcl_get_interpreter();
    Tcl_Eval(interp, "list kept");
    const TEXTS texts = texts_in("top.log");
    EXPECT_EQ(std::ranges::count(texts, "good"), 2);
    EXPECT_STREQ(Tcl_GetStringResult(interp), "kept");
    EXPECT_EQ(Tcl_GetVar(interp, "hit", TCL_GLOBAL_ONLY), nullptr);

    std::thread([&] { EXPECT_EQ(texts_in("top.log"), texts); }).join();
}

// The default report keeps its display and its file for the rest of the process.
TEST(ReportFile, TheDatabaseStandsInForTheTextFile) {
    if (ran_in_fresh_process()) {
        return;
    }
    MSG_DISPLAY_SPY spy;
    MSG_REPORT& report = *msg_get_default_report();
    report.set_display(&spy);
    for (const char* name : {"top.map.zmsg", "top.map.zmsg", "top.map.zmsgdb"}) {
        report.set_report_file(FIO_PATH(name));
        warning(1, name)->post();
        report.flush_message_queue();
    }
    warning(2, "queued")->post();
    EXPECT_THAT(texts_in("top.map.ZMSG"), ElementsAre("top.map.zmsg", "top.map.zmsg", "top.map.zmsgdb", "queued"));
    EXPECT_FALSE(file_exists("top.map.zmsg"));

    report.set_report_file(FIO_PATH("top.zmsg"));
    warning(2, "queued")->post();
    MSG_REPORT_FILE("top.srf").write_message(warning(2, "*").get());
    EXPECT_EQ(texts_in("top.map.zmsg").back(), "(queued)");
    EXPECT_THAT(texts_in("top.zmsg"), ElementsAre("queued"));
}

// The parameter is the value of "msg_sqlite", which the file's reader takes at its first read of the process.
struct ManyThreads : testing::TestWithParam<const char*> {};

TEST_P(ManyThreads, LoseAndMixNothingWhenTheProgramJustReturns) {
    if (ran_in_fresh_process()) {
        return;
    }
    constexpr int TREES = 8 * 250;
    MSG_REPORT_FILE("top.srf").write_message(warning(9, "*").get());
    write_file("brenvox.ini", std::string("msg_stream_html=on\nmsg_sqlite=") + GetParam() + '\n');
    write_file("db/messages.htm", "stale\n");

    std::string expected;
    for (int i = 0; i < TREES; ++i) {
        expected += "Error (1): parent File: a.v Line: 5\n    Warning (2): child\n";
    }
    const std::string output = output_of({staged_file("msg_posting_probe")});
    EXPECT_TRUE(output == expected + "2000 errors, 2000 warnings\n") << output.substr(output.size() - 200);
    EXPECT_EQ(std::ranges::count(read_file("db/messages.htm"), '\n'), 2 * TREES);

    cfg_set_value("msg_sqlite", GetParam());
    const TEXTS texts = texts_in("top.map.zmsg");
    EXPECT_EQ(std::ranges::count(texts, "parent"), TREES);
    EXPECT_EQ(std::ranges::count(texts, "(ruled out)"), TREES);
}

INSTANTIATE_TEST_SUITE_P(Database, ManyThreads, testing::Values("on", "off"));

}  // namespace
