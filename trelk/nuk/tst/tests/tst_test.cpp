#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/full_disk.h"
#include "testing/store_faults.h"
#include "trelk/nuk/tst/tst_main.h"
#include "trelk/nuk/tst/tst_template.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"

namespace {

// The mode, the record and the name of the result file last as long as the process, so a test that switches the mode on
// runs in a program of its own, and the others, and the children forked from this program, find the library untouched.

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
    if (ran_in_fresh_process()) {
        return;
    }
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
    if (ran_in_fresh_process()) {
        return;
    }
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
    if (ran_in_fresh_process()) {
        return;
    }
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
    if (ran_in_fresh_process()) {
        return;
    }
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

// Of a file that holds only whole blocks of the first or the second value, which of them the last block holds.
std::string last_of_whole_blocks(const std::string& file, const std::string& first, const std::string& second) {
    const std::string results = read_file(file);
    const size_t size = block_of(first).size();
    bool whole = !results.empty() && results.size() % size == 0 && block_of(second).size() == size;
    for (size_t at = 0; whole && at < results.size(); at += size) {
        whole = results.compare(at, size, block_of(first)) == 0 || results.compare(at, size, block_of(second)) == 0;
    }
    if (!whole) {
        return "not whole blocks: " + std::to_string(results.size()) + " bytes";
    }
    return results.compare(results.size() - size, size, block_of(first)) == 0 ? "the first value" : "the second value";
}

// What a reader takes of the results: a torn block at the end, one that ends inside a line, is what a killed flush
// leaves, until the next flush cuts it away; a tail of whole lines is kept, and the next flush completes its empty
// lines.
std::string as_read(const std::string& results) {
    const size_t end = results.rfind("\n\n\n");
    const size_t whole = end == std::string::npos ? 0 : end + 3;
    if (whole == results.size()) {
        return results;
    }
    if (results[whole] == '[' && !results.ends_with('\n')) {
        return results.substr(0, whole);
    }
    std::string completed = results;
    while (!completed.ends_with("\n\n\n")) {
        completed += '\n';
    }
    return completed;
}

TEST(Regtest, AKilledFlushLeavesOnlyWholeBlocks) {
    if (ran_in_fresh_process()) {
        return;
    }
    const std::string old_value(300'000, 'o');
    const std::string new_value(300'000, 'n');
    const auto flush = [](const std::string& value) {
        tst_set_value("s", "k", value);
        return tst_flush_rout();
    };
    const KILL_UNDER_TEST results{
        .put_old = [&] { write_file("reg.rout", block_of(old_value)); },
        .save = [&](bool next) { (void)flush(next ? new_value : old_value); },
        .read =
            [&] {
                write_file("taken.rout", as_read(read_file("reg.rout")));
                return last_of_whole_blocks("taken.rout", old_value, new_value);
            },
        .directory = ".",
        .is_work_file = [](const std::string& name) { return name != "taken.rout"; },
        // The next flush of another process cuts a torn block away, appends a whole one, and does not wait.
        .save_after_reading =
            [&] {
                if (!flush(old_value)) {
                    return false;
                }
                const std::string results = read_file("reg.rout");
                return results.ends_with(block_of(old_value)) && as_read(results) == results;
            },
    };
    tst_set_regtest_mode(true);
    const STORE_FIGURES figures = kill_saves(results, 100, std::chrono::seconds(5));
    std::printf("%s\n", figures.summary("results killed").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
    EXPECT_EQ(figures.left, 0);
}

// Makes each file call of one flush fail in turn, with each error: the flush must say that it failed and leave the old
// file as it was, or succeed; either way nothing but the file itself may be left.
TEST(Regtest, AFaultAtAnyStepOfAFlushLeavesTheOldFile) {
    if (ran_in_fresh_process()) {
        return;
    }
    const std::string old_text = block_of("old");
    const std::string value(100'000, 'n');
    const auto flush = [&] {
        tst_set_value("s", "k", value);
        return tst_flush_rout();
    };
    tst_set_regtest_mode(true);
    write_file("reg.rout", old_text);
    ASSERT_TRUE(flush());
    ASSERT_TRUE(read_file("reg.rout") == old_text + block_of(value));
    const SAVE_UNDER_TEST results{
        .put_old = [&] { write_file("reg.rout", old_text); },
        .save = flush,
        .read = [] { return read_file("reg.rout"); },
    };
    const STORE_FIGURES figures = walk_faults(results, {EIO, ENOSPC});
    std::printf("%s\n", figures.summary("results").c_str());
    EXPECT_GE(figures.cases, 2 * 3);  // at least the open, the write and the sync, for each error
    EXPECT_EQ(figures.survived, figures.cases);
}

// Writers in four processes, one of them through a link from another directory, each flushing forty times.
TEST(Regtest, WritersThroughAnyNameLoseNothing) {
    constexpr int WRITERS = 4;
    constexpr int FLUSHES = 40;
    constexpr int VALUES = 5;
    std::filesystem::create_directory("sub");
    std::filesystem::create_symlink("../reg.rout", "sub/link.rout");
    write_file("reg.rout", "");
    std::filesystem::create_hard_link("reg.rout", "hard.rout");
    // Every name of the one file: a link, its own name, a hard link and another spelling.
    const char* const names[] = {"sub/link.rout", "reg.rout", "hard.rout", "sub/../reg.rout"};
    std::vector<std::unique_ptr<CHILD_PROCESS>> writers;
    for (int writer = 0; writer < WRITERS; ++writer) {
        writers.push_back(std::make_unique<CHILD_PROCESS>([writer, &names] {
            tst_set_regtest_mode(true);
            tst_set_rout_filename(names[writer % 4], false);
            for (int flush = 0; flush < FLUSHES; ++flush) {
                for (int value = 0; value < VALUES; ++value) {
                    tst_set_value("s", "k",
                                  std::to_string(writer) + "-" + std::to_string(flush) + "-" + std::to_string(value));
                }
                if (!tst_flush_rout()) {
                    _exit(1);
                }
            }
        }));
    }
    for (auto& writer : writers) {
        EXPECT_EQ(writer->wait().exit_code, 0);
    }
    const std::string results = read_file("reg.rout");
    int missing = 0;
    for (int writer = 0; writer < WRITERS; ++writer) {
        for (int flush = 0; flush < FLUSHES; ++flush) {
            for (int value = 0; value < VALUES; ++value) {
                const std::string line =
                    "k = " + std::to_string(writer) + "-" + std::to_string(flush) + "-" + std::to_string(value) + "\n";
                missing += results.find(line) == std::string::npos ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(missing, 0) << "of " << WRITERS * FLUSHES * VALUES;
    EXPECT_TRUE(std::filesystem::is_symlink("sub/link.rout"));
    EXPECT_EQ(std::filesystem::hard_link_count("reg.rout"), 2U);
    EXPECT_THAT(list_directory("."), testing::ElementsAre("hard.rout", "reg.rout", "sub"));
}

// A program run as `program > log` whose results file is that log under another name (the name itself, or a link to
// it): its own lines and the block must all arrive, in the order written. Standard output writes at its own position,
// so a block appended through a second open of the file would be overwritten by the lines that follow it. The program
// is this one, started again by the shell with its output in the log; a file that a program opens later in the place
// of a closed standard output is no standard output (see the resolver's own tests).
TEST(Regtest, TheFileBehindStandardOutputKeepsTheBlockAndTheLines) {
    std::filesystem::create_symlink("log.txt", "link.rout");
    for (const char* name : {"log.txt", "link.rout", "./log.txt"}) {
        SCOPED_TRACE(name);
        const CHILD_RESULT writer =
            run_child({"/bin/sh", "-c", "exec \"$0\" --gtest_filter=Regtest.WritesBehindItsOwnOutput > log.txt",
                       std::filesystem::read_symlink("/proc/self/exe").string()},
                      {.environment = {{"RESULTS_BEHIND_OUTPUT", name}}});
        EXPECT_EQ(writer.exit_code, 0) << writer.err;
        const std::string log = read_file("log.txt");
        EXPECT_NE(log.find("before\n[s]\nk = v\n\n\nafter\n"), std::string::npos) << log;
    }
}

// The program of the test above; on its own it does nothing.
TEST(Regtest, WritesBehindItsOwnOutput) {
    const char* name = std::getenv("RESULTS_BEHIND_OUTPUT");
    if (name == nullptr) {
        return;
    }
    std::printf("before\n");
    tst_set_regtest_mode(true);
    tst_set_rout_filename(name, false);
    tst_set_value("s", "k", "v");
    const bool flushed = tst_flush_rout();
    std::printf("after\n");
    std::fflush(stdout);
    _exit(flushed ? 0 : 1);
}

// A link to a results file that is not there yet: the flush makes it where the link ends, as `echo x >> link.rout`
// does, and says so when it cannot; it never spins.
TEST(Regtest, AFlushThroughALinkToAFileNotYetMadeMakesIt) {
    std::filesystem::create_directory("out");
    std::filesystem::create_symlink("out/reg.rout", "link.rout");
    std::filesystem::create_symlink("missing/reg.rout", "nowhere.rout");
    std::filesystem::create_symlink("loop.rout", "loop.rout");
    const CHILD_RESULT flushed = run_forked(
        [] {
            tst_set_regtest_mode(true);
            for (const char* name : {"link.rout", "nowhere.rout", "loop.rout"}) {
                tst_set_rout_filename(name, false);
                tst_set_value("s", "k", name);
                std::printf("%s %d\n", name, tst_flush_rout() ? 1 : 0);
            }
            std::fflush(stdout);
        },
        {.time_limit = std::chrono::seconds(20)});
    EXPECT_FALSE(flushed.timed_out);
    EXPECT_EQ(flushed.out, "link.rout 1\nnowhere.rout 0\nloop.rout 0\n");
    EXPECT_EQ(read_file("out/reg.rout"), "[s]\nk = link.rout\n\n\n");
    EXPECT_TRUE(std::filesystem::is_symlink("link.rout"));
    // The shell agrees on what the link leads to.
    EXPECT_EQ(run_child({"/bin/sh", "-c", "echo x >> link.rout"}).exit_code, 0);
    EXPECT_THAT(read_file("out/reg.rout"), testing::EndsWith("\n\n\nx\n"));
}

TEST(Regtest, TheResultsKeepTheirNamesAndOwners) {
    if (ran_in_fresh_process()) {
        return;
    }
    tst_set_regtest_mode(true);
    const STORE_FIGURES figures = try_names_and_owners({
        .file = "reg.rout",
        .save =
            [](const std::string& name, const std::string& value) {
                tst_set_rout_filename(name.c_str(), false);
                tst_set_value("s", "k", value);
                return tst_flush_rout();
            },
        .read = [](const std::string& name) { return file_exists(name) ? read_file(name) : std::string(); },
        .appends = true,
    });
    std::printf("%s\n", figures.summary("results names and owners").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

// An editor that saves UTF-8 may put a byte-order mark first; it hides no session.
TEST(Regtest, AByteOrderMarkHidesNoSession) {
    if (ran_in_fresh_process()) {
        return;
    }
    write_file("reg.rin", "\xEF\xBB\xBF[s]\nk = v\n");
    tst_set_regtest_mode(true);
    EXPECT_EQ(template_value("s", "k"), "v");
    write_file("marked.rout", "\xEF\xBB\xBF[s]\nk = 1\n\n\n");
    tst_set_rout_filename("read.rout", false);
    tst_read_rout_file("marked.rout");
    EXPECT_TRUE(tst_flush_rout());
    EXPECT_EQ(read_file("read.rout"), block_of("1"));
}

// What a flush and a reader make of the end of a results file. A block is appended in one write, so what a killed flush
// leaves ends inside a line and is cut away; a tail of whole lines, such as lines written by hand or a last block whose
// empty lines an editor took away, is true data: a flush completes it with the empty lines it lacks and keeps it.
TEST(Regtest, AFlushCutsOnlyATailThatEndsInsideALine) {
    if (ran_in_fresh_process()) {
        return;
    }
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        std::string before;
        std::string after;  // once a flush of "new" has appended its block
        std::string read;   // what a reader takes of the file before, as a flush writes it again
    } cases[] = {
        {"", block_of("new"), ""},
        {mark, mark + block_of("new"), ""},
        // Torn in a line.
        {"[s]\nk = hal", block_of("new"), ""},
        {block_of("old") + "[s]\nk = hal", block_of("old") + block_of("new"), block_of("old")},
        {mark + "[s]\nk = hal", mark + block_of("new"), ""},
        // Whole lines: by hand, or a block whose last empty lines are gone.
        {"[Notes]\nhand written line\n", "[Notes]\nhand written line\n\n\n" + block_of("new"),
         "[Notes]\nhand written line = \n\n\n"},
        {block_of("old") + "[s]\nk = last\n", block_of("old") + "[s]\nk = last\n\n\n" + block_of("new"),
         "[s]\nk = old\nk = last\n\n\n"},
        {block_of("old") + "[s]\nk = 1\n\n[t]\n", block_of("old") + "[s]\nk = 1\n\n[t]\n\n\n" + block_of("new"),
         "[s]\nk = old\nk = 1\n\n\n"},
        {"by hand = 1\n", "by hand = 1\n\n\n" + block_of("new"), ""},
        {block_of("old") + "note", block_of("old") + "note\n\n\n" + block_of("new"), "[s]\nk = old\nnote = \n\n\n"},
        {mark + "[s]\nk = 1\n", mark + "[s]\nk = 1\n\n\n" + block_of("new"), block_of("1")},
        // Carriage returns, as an editor or another system writes them.
        {"[s]\r\nk = 1\r\n\r\n\r\n", "[s]\r\nk = 1\r\n\r\n\r\n" + block_of("new"), block_of("1")},
        {"[s]\r\nk = 1\r\n", "[s]\r\nk = 1\r\n\r\n\r\n" + block_of("new"), block_of("1")},
        {"[s]\r\nk = 1\r\n\r\n\r\n[s]\nk = hal", "[s]\r\nk = 1\r\n\r\n\r\n" + block_of("new"), block_of("1")},
        {"[s]\r\nk = 1\r\n\r\n\r\n[s]\r\nk = 2\r", "[s]\r\nk = 1\r\n\r\n\r\n" + block_of("new"), block_of("1")},
    };
    tst_set_regtest_mode(true);
    int reads = 0;
    for (const auto& [before, after, read] : cases) {
        SCOPED_TRACE(testing::PrintToString(before));
        write_file("reg.rout", before);
        tst_set_rout_filename("reg.rout", false);
        tst_set_value("s", "k", "new");
        EXPECT_TRUE(tst_flush_rout());
        EXPECT_EQ(read_file("reg.rout"), after);

        write_file("before.rout", before);
        const std::string again = "read" + std::to_string(++reads) + ".rout";
        tst_set_rout_filename(again.c_str(), false);
        TST_TEMPLATE reader;
        reader.read_rout_file("before.rout");
        EXPECT_TRUE(reader.flush_tst_file());
        EXPECT_EQ(read_file(again), read);
    }
    // Once completed, a hand-written tail is a block of its own, and a torn block after it takes nothing of it.
    write_file("reg.rout", "[Notes]\nhand written line\n");
    tst_set_rout_filename("reg.rout", false);
    tst_set_value("s", "k", "new");
    ASSERT_TRUE(tst_flush_rout());
    write_file("reg.rout", read_file("reg.rout") + "[s]\nk = hal");
    tst_set_value("s", "k", "newer");
    ASSERT_TRUE(tst_flush_rout());
    EXPECT_EQ(read_file("reg.rout"), "[Notes]\nhand written line\n\n\n" + block_of("new") + block_of("newer"));
}

// A flush appends to the file that is there and reads no more of it than its end, however long the file is.
TEST(Regtest, AFlushCostsTheBlockAndNotTheFile) {
    if (ran_in_fresh_process()) {
        return;
    }
    constexpr int FLUSHES = 20;
    const std::string earlier = block_of(std::string(58 << 20, 'x'));
    write_file("reg.rout", earlier);
    struct stat before {};
    ASSERT_EQ(stat("reg.rout", &before), 0);
    tst_set_regtest_mode(true);
    const auto start = std::chrono::steady_clock::now();
    for (int flush = 0; flush < FLUSHES; ++flush) {
        tst_set_value("s", "k", "small");
        ASSERT_TRUE(tst_flush_rout());
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%d flushes into a file of %zu bytes: %.3f s\n", FLUSHES, earlier.size(), took.count());
    struct stat after {};
    ASSERT_EQ(stat("reg.rout", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(static_cast<size_t>(after.st_size), earlier.size() + FLUSHES * block_of("small").size());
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
    if (ran_in_fresh_process()) {
        return;
    }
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
    if (ran_in_fresh_process()) {
        return;
    }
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
