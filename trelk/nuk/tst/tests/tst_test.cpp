#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/full_disk.h"
#include "trelk/nuk/osi/osi_fault_injection.h"
#include "trelk/nuk/tst/tst_main.h"
#include "trelk/nuk/tst/tst_template.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"

namespace {

using namespace brenvox_testing;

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
    for (const auto& [name, written] :
         {std::pair{"missing/x.rout", false}, {"/dev/full", false}, {"good.rout", true}}) {
        tst_set_rout_filename(name, false);
        EXPECT_EQ(tst_flush_rout(), written) << name;
    }
    EXPECT_EQ(read_file("good.rout"), "[s]\nk = v\n\n\n");
}

// What one flush of a single value appends.
std::string block_of(const std::string& value) {
    return "[s]\nk = " + value + "\n\n\n";
}

TEST(Regtest, AFullDiskLeavesTheResultsAsTheyWere) {
    const std::string big(300'000, 'v');
    tst_set_regtest_mode(true);
    tst_set_value("s", "k", "first");
    tst_flush_rout();
    const std::string before = read_file("reg.rout");
    ASSERT_EQ(before, block_of("first"));
    tst_set_value("s", "k", big);
    for (const uint64_t room : {uint64_t{0}, before.size() + 4096, before.size() + 200'000}) {
        const FULL_DISK disk(room);
        EXPECT_FALSE(tst_flush_rout());
        EXPECT_EQ(read_file("reg.rout").size(), before.size()) << room;
        EXPECT_TRUE(read_file("reg.rout") == before) << room;
    }
    EXPECT_THAT(list_directory("."), testing::ElementsAre("reg.rout"));
    EXPECT_TRUE(tst_flush_rout());
    EXPECT_TRUE(read_file("reg.rout") == before + block_of(big));
}

TEST(Regtest, AKilledFlushLeavesOnlyWholeBlocks) {
    constexpr int KILLS = 100;
    const std::string big(300'000, 'v');
    std::mt19937 random(std::random_device{}());
    int whole = 0;
    int prompt = 0;
    int crashed = 0;
    int left = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        write_file("reg.rout", block_of(big));
        CHILD_PROCESS flusher([&] {
            tst_set_regtest_mode(true);
            std::printf("ready\n");
            std::fflush(stdout);
            while (true) {
                tst_set_value("s", "k", big);
                tst_flush_rout();
            }
        });
        ASSERT_TRUE(flusher.wait_for_output("ready"));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 10'000));
        flusher.send_signal(SIGKILL);
        flusher.wait();
        // A killed saver cannot take its work file with it; they are counted, and cleared for the next round.
        for (const std::string& name : list_directory(".")) {
            if (name.ends_with(".tmp")) {
                ++left;
                std::remove((std::string(".") + '/' + name).c_str());
            }
        }

        // The next flush of another process appends whole blocks to whole blocks, and does not wait.
        const CHILD_RESULT next = run_forked(
            [&] {
                tst_set_regtest_mode(true);
                tst_set_value("s", "k", "next");
                std::_Exit(tst_flush_rout() ? 0 : 1);
            },
            {.time_limit = std::chrono::seconds(5)});
        prompt += next.timed_out ? 0 : 1;
        crashed += next.timed_out || next.exit_code == 0 ? 0 : 1;
        const std::string results = read_file("reg.rout");
        const std::string last = block_of("next");
        bool is_whole = results.ends_with(last) && (results.size() - last.size()) % block_of(big).size() == 0;
        for (size_t at = 0; is_whole && at + last.size() < results.size(); at += block_of(big).size()) {
            is_whole = results.compare(at, block_of(big).size(), block_of(big)) == 0;
        }
        whole += is_whole && !next.timed_out && next.exit_code == 0 ? 1 : 0;
    }
    std::printf("results killed: %d cases, %d survived, %d lost data, %d crashed, %d hung, %d work files left\n", KILLS,
                whole, prompt - whole - crashed, crashed, KILLS - prompt, left);
    EXPECT_EQ(prompt, KILLS);
    EXPECT_EQ(crashed, 0);
    EXPECT_EQ(whole, KILLS);
}

// Makes each file call of one flush fail in turn, with each error: the flush must say that it failed and leave the old
// file as it was, or succeed; either way nothing but the file itself may be left.
TEST(Regtest, AFaultAtAnyStepOfAFlushLeavesTheOldFile) {
    const std::string old_text = block_of("old");
    const std::string new_text = old_text + block_of(std::string(100'000, 'n'));
    const auto flush = [] {
        tst_set_value("s", "k", std::string(100'000, 'n'));
        return tst_flush_rout();
    };
    tst_set_regtest_mode(true);
    write_file("reg.rout", old_text);
    osi_fault_plan(OSI_FAULT_ALL, 0, 0);
    const bool flushed = flush();
    osi_fault_clear();
    const uint64_t calls = osi_fault_count();
    ASSERT_TRUE(flushed);
    ASSERT_TRUE(read_file("reg.rout") == new_text);
    ASSERT_GE(calls, 6U);  // at least the lock, two opens, a write, the sync and the rename

    int cases = 0;
    int survived = 0;
    int reported = 0;
    for (const int error : {EIO, ENOSPC}) {
        for (uint64_t nth = 1; nth <= calls; ++nth) {
            write_file("reg.rout", old_text);
            const CHILD_RESULT flusher = run_forked(
                [&] {
                    osi_fault_plan(OSI_FAULT_ALL, nth, error);
                    const bool done = flush();
                    osi_fault_clear();
                    std::printf("%s", osi_fault_call_name(osi_fault_fired()));
                    std::fflush(stdout);
                    std::_Exit(done ? 0 : 1);
                },
                {.time_limit = std::chrono::seconds(20)});
            ++cases;
            const std::string text = read_file("reg.rout");
            const bool kept = !flusher.timed_out &&
                              (flusher.exit_code == 0 ? text == new_text : flusher.exit_code == 1 && text == old_text);
            const bool tidy = list_directory(".") == std::vector<std::string>{"reg.rout"};
            EXPECT_TRUE(kept && tidy) << "call " << nth << " of " << calls << " (" << flusher.out << ") failing with "
                                      << error << ": exit " << flusher.exit_code << ", the file "
                                      << (text == old_text   ? "is old"
                                          : text == new_text ? "is new"
                                                             : "is neither")
                                      << (tidy ? "" : ", and files are left beside it");
            survived += kept && tidy ? 1 : 0;
            reported += flusher.exit_code == 1 ? 1 : 0;
            for (const std::string& name : list_directory(".")) {
                std::remove(name.c_str());
            }
        }
    }
    std::printf("results: %d cases, %d survived, %d reported the failure\n", cases, survived, reported);
}

TEST(Regtest, ACopyHasItsOwnValues) {
    TST_TEMPLATE original;
    original.set_tst_value("s", "k", "1");
    TST_TEMPLATE(original).set_tst_value("s", "k", "2");
    original.flush_tst_file();
    EXPECT_EQ(read_file("reg.rout"), "[s]\nk = 1\n\n\n");
}

// Texts that would break or forge a line for the parent, or run something in it.
const std::vector<std::string> HOSTILE_TEXTS = {
    "",         "}{ unbalanced {",       ";set ::pwned 1", "[set ::pwned 1]", "$x",        "end\\",
    "a\nb\r\n", "\"; set ::pwned 1; \"", "%s%n",           "größe \x01",      "tab\there",
};

// What the parent receives of a text: fields end with \x1f, values with \x1e.
std::string received(const std::string& session, const std::string& key, const std::string& value) {
    return session + '\x1f' + key + '\x1f' + value + '\x1e';
}

void send_hostile_texts() {
    tst_set_regtest_mode(true);
    for (const std::string& text : HOSTILE_TEXTS) {
        tst_set_value(text, text, text);
    }
    tst_flush_rout();
}

TEST(Regtest, AParentGetsOneTclCommandALine) {
    const CHILD_RESULT child = run_forked([] {
        tst_set_ipc_json_mode();
        tst_set_ipc_mode();
        send_hostile_texts();
    });
    EXPECT_THAT(child.out, testing::StartsWith("set_regtest_vars -session \"\" -key \"\" \" \"\n"));
    EXPECT_FALSE(file_exists("reg.rout"));

    write_file("parent.tcl",
               "proc set_regtest_vars {- session - key value} {puts -nonewline $session\\x1f$key\\x1f$value\\x1e}\n"
               "while {[gets stdin line] >= 0} {eval $line}\n"
               "puts -nonewline [info exists ::pwned]");
    std::string expected;
    for (std::string text : HOSTILE_TEXTS) {
        for (size_t tab; (tab = text.find('\t')) != std::string::npos;) {
            text.replace(tab, 1, "    ");
        }
        expected += received(text, text, text.empty() ? " " : text);
    }
    EXPECT_EQ(output_of({"tclsh8.6", "parent.tcl"}, {.input = child.out}), expected + '0');
}

TEST(Regtest, AParentGetsJsonUnlessResultsAreLocal) {
    const CHILD_RESULT child = run_forked([] {
        tst_set_ipc_json_mode();
        send_hostile_texts();
        tst_set_rout_filename("local.rout", true);
        tst_set_value("s", "k", "kept");
        tst_flush_rout();
    });
    EXPECT_THAT(child.out, testing::StartsWith(R"({"type": "regtest_vars", "session": "","key": "","value": ""})"
                                               "\n"));
    std::string expected;
    for (const std::string& text : HOSTILE_TEXTS) {
        expected += received(text, text, text);
    }
    EXPECT_EQ(output_of({"python3", "-c",
                         "import json, sys\n"
                         "for line in sys.stdin.buffer:\n"
                         "    values = json.loads(line)\n"
                         "    assert list(values) == ['type', 'session', 'key', 'value'], values\n"
                         "    assert values.pop('type') == 'regtest_vars'\n"
                         "    sys.stdout.buffer.write(('\\x1f'.join(values.values()) + '\\x1e').encode())"},
                        {.input = child.out}),
              expected);
    EXPECT_EQ(read_file("local.rout"), "[s]\nk = kept\n\n\n");
}

int record_cmd(ClientData, Tcl_Interp*, int, const char* argv[]) {
    tst_set_value("s", "queued", argv[1]);
    return TCL_OK;
}

YTCL_CALLBACK commands[] = {{record_cmd, "record"}, {}};

TEST(Regtest, AFlushRunsTheQueueAndLosesNothingOfManyThreads) {
    constexpr int THREADS = 8;
    constexpr int VALUES = 500;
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
    const auto start = std::chrono::steady_clock::now();
    tst_flush_rout();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    const std::string results = read_file("reg.rout");
    EXPECT_EQ(std::ranges::count(results, 'v'), THREADS * VALUES);
    EXPECT_THAT(results, testing::EndsWith("queued = last\n\n\n"));
}

TEST(Regtest, AWorkerFlushesSoonAfterTheMainThreadHasRunTheQueue) {
    ytcl_register_callbacks(commands);
    tst_set_regtest_mode(true);
    std::atomic<bool> flushed = false;
    const auto start = std::chrono::steady_clock::now();
    std::jthread worker([&flushed] {
        ytcl_post("record late");
        tst_flush_rout();
        flushed = true;
    });
    while (!flushed) {
        ytcl_flush_queue(true, false);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    tst_flush_rout();
    EXPECT_THAT(read_file("reg.rout"), testing::HasSubstr("queued = late\n"));
}

}  // namespace
