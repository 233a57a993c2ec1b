#include <gmock/gmock.h>

#include <algorithm>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/tst/tst_main.h"
#include "trelk/nuk/tst/tst_template.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"

namespace {

using namespace brenvox_testing;

const std::string AWKWARD_TEXT = "\"; exit 9; [exit 9] $x {\\\nexit 9\r";

std::string template_value(const std::string& session, const std::string& key) {
    std::string value;
    return tst_get_value(session, key, value) ? value : "(none)";
}

TEST(Regtest, DoesNothingBeforeTheModeHasBeenOn) {
    write_file("reg.rin", "[s]\nk = v\n");
    tst_set_value("s", "k", "v");
    tst_flush_rout();
    EXPECT_EQ(template_value("s", "k"), "(none)");
    EXPECT_FALSE(file_exists("reg.rout"));
}

TEST(Regtest, ReadsTheTemplate) {
    const std::string long_value(10'000, 'v');
    write_file("reg.rin", "early = 1\r\n  [ Timing ]\r\n\r\n\tfmax = 100 MHz \r\nbare\r\nlong=" + long_value +
                              "\r\na=b=c\r\n[ Timing ]\nlater = 1");
    tst_set_regtest_mode(true);
    tst_set_value(" Timing ", "set", "1");
    EXPECT_EQ(template_value(" Timing ", "fmax"), "100 MHz");
    EXPECT_EQ(template_value(" Timing ", "bare"), "");
    EXPECT_EQ(template_value(" Timing ", "long"), long_value);
    EXPECT_EQ(template_value(" Timing ", "a"), "b=c");
    for (const char* const key : {"early", "later", "set"}) {
        EXPECT_EQ(template_value(" Timing ", key), "(none)");
    }
}

TEST(Regtest, EachFlushAppendsWhatIsNew) {
    write_file("reg.rin", "[Message Section]\nW1\nW2\n[Area]\ncells = 5\n");
    tst_set_regtest_mode(true);
    tst_flush_rout();
    EXPECT_EQ(read_file("reg.rout"), "");

    tst_set_value("Area", "cells", "7");
    tst_set_value("Area", "cells", "");
    tst_post_message("W1", "first");
    tst_post_message("unlisted", "no");
    tst_flush_rout();

    tst_set_in_tcl_post_message(true);
    tst_post_message("W2", "");
    tst_set_allow_tcl_post_message(false);
    tst_post_message("W1", "from Tcl");
    tst_flush_rout();
    EXPECT_EQ(read_file("reg.rout"),
              "[Area]\ncells = 7\ncells = \n\n[Message Section]\nW1 first\n\n\n"
              "[Area]\n\n[Message Section]\nW2\n\n\n");
}

TEST(Regtest, ValuesSurviveAFailedFlush) {
    write_file("old.rout", "stray = 1\r\n[s]\r\nk = v\r\n\r\n");
    tst_set_regtest_mode(true);
    tst_read_rout_file("old.rout");
    for (const char* const name : {"missing/x.rout", "/dev/full", "good.rout"}) {
        tst_set_rout_filename(name, false);
        tst_flush_rout();
    }
    EXPECT_EQ(read_file("good.rout"), "[s]\nk = v\n\n\n");
}

TEST(Regtest, ACopyHasItsOwnValues) {
    TST_TEMPLATE original;
    original.set_tst_value("s", "k", "1");
    TST_TEMPLATE(original).set_tst_value("s", "k", "2");
    original.flush_tst_file();
    EXPECT_EQ(read_file("reg.rout"), "[s]\nk = 1\n\n\n");
}

TEST(Regtest, AParentGetsOneTclCommandALine) {
    const CHILD_RESULT child = run_forked([] {
        tst_set_regtest_mode(true);
        tst_set_ipc_json_mode();
        tst_set_ipc_mode();
        tst_set_value("s", "k", "");
        tst_set_value(AWKWARD_TEXT, AWKWARD_TEXT, AWKWARD_TEXT);
        tst_flush_rout();
    });
    EXPECT_THAT(child.out, testing::StartsWith("set_regtest_vars -session \"s\" -key \"k\" \" \"\n"));
    EXPECT_FALSE(file_exists("reg.rout"));

    write_file("parent.tcl",
               "proc set_regtest_vars {- session - key value} {puts -nonewline $session$key$value}\n"
               "while {[gets stdin line] >= 0} {eval $line}");
    EXPECT_EQ(output_of({"tclsh8.6", "parent.tcl"}, {.input = child.out}),
              "sk " + AWKWARD_TEXT + AWKWARD_TEXT + AWKWARD_TEXT);
}

TEST(Regtest, AParentGetsJsonUnlessResultsAreLocal) {
    const CHILD_RESULT child = run_forked([] {
        tst_set_regtest_mode(true);
        tst_set_ipc_json_mode();
        tst_set_value("s", "k", AWKWARD_TEXT);
        tst_set_rout_filename("local.rout", true);
        tst_set_value("s", "k", "kept");
        tst_flush_rout();
    });
    EXPECT_THAT(child.out, testing::StartsWith(R"({"type": "regtest_vars", "session": "s","key": "k","value": ")"));
    EXPECT_EQ(
        output_of({"python3", "-c", "import json; print(json.load(open(0))['value'], end='')"}, {.input = child.out}),
        AWKWARD_TEXT);
    EXPECT_EQ(read_file("local.rout"), "[s]\nk = kept\n\n\n");
}

int record_cmd(ClientData, Tcl_Interp*, int, const char* argv[]) {
    tst_set_value("s", "queued", argv[1]);
    return TCL_OK;
}

TEST(Regtest, AFlushRunsTheQueueAndLosesNothingOfManyThreads) {
    constexpr int THREADS = 8;
    constexpr int VALUES = 500;
    static YTCL_CALLBACK commands[] = {{record_cmd, "record"}, {}};
    ytcl_register_callbacks(commands);
    tst_set_regtest_mode(true);
    {
        std::vector<std::jthread> recorders;
        for (int thread = 0; thread < THREADS; ++thread) {
            recorders.emplace_back([] {
                for (int value = 0; value < VALUES; ++value) {
                    tst_set_value("s", "k", "v");
                }
                tst_flush_rout();
            });
        }
    }
    std::thread([] { ytcl_post("record last"); }).join();
    tst_flush_rout();

    const std::string results = read_file("reg.rout");
    EXPECT_EQ(std::ranges::count(results, 'v'), THREADS * VALUES);
    EXPECT_THAT(results, testing::EndsWith("queued = last\n\n\n"));
}

}  // namespace
