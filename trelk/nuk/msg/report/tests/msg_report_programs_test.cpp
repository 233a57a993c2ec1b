// Reports of whole programs, run as a user runs them: two at once on one report file by every name of it, many report
// files in turn under a low limit of descriptors, and reports whose database cannot be written. The SQLite shell
// judges what the files hold.

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/wait_until.h"

namespace {

using namespace brenvox_testing;
namespace fs = std::filesystem;
using testing::HasSubstr;

std::string probe() {
    return staged_file("msg_report_file_probe");
}

// What the shell finds in a database, or its complaint.
std::string ask(const std::string& database, const std::string& sql) {
    const CHILD_RESULT result = run_child({"sqlite3", "-cmd", ".timeout 20000", database, sql});
    return result.exit_code == 0 ? result.out : "unreadable: " + result.err;
}

// The number of trees, and of distinct ones, whose text starts with the word.
std::string trees_of(const std::string& database, const std::string& word) {
    return ask(database, "SELECT count(*), count(DISTINCT text) FROM messages WHERE text LIKE '" + word + " %'");
}

// The files that a program wrote for itself beside the name "top.*", in the directory.
std::vector<std::string> own_files(const std::string& directory) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("top.") && name.ends_with(".zmsgdb") && name != "top.zmsgdb" &&
            !fs::is_symlink(entry.path())) {
            files.push_back(name);
        }
    }
    return files;
}

// What a program's read-back found: "read N\nothers M\n".
std::string read_back_of(const std::string& out) {
    const size_t start = out.rfind("read ");
    return start == std::string::npos ? "nothing read"
                                      : out.substr(start, out.find('\n', out.find('\n', start) + 1) + 1 - start);
}

// The warning lines of a program's console.
std::string warnings_in(const std::string& out) {
    std::string warnings;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Warning: The message")) {
            warnings += line + '\n';
        }
    }
    return warnings;
}

// How the two programs name the report, laid down before the first starts.
struct NAMING {
    const char* what;
    std::function<void()> lay_down;
    std::string first;      // the report file of the first program
    std::string second;     // and of the second
    std::string database;   // the file that holds the first one's rows
    std::string directory;  // where the second writes its own
    const char* link = "";  // a name that must stay a link
};

void PrintTo(const NAMING& naming, std::ostream* out) {
    *out << naming.what;
}

class ReportTwoPrograms : public testing::TestWithParam<NAMING> {};

// The first program posts 8000 trees and keeps running; the second starts once the first has stored some (not just
// once the file holds an earlier run's rows), posts 6000
// and reads its report back. Each keeps all of its trees, reads back its own and no other's, and the second says where
// its messages went; no name of the file is replaced or loses its mode.
TEST_P(ReportTwoPrograms, BothKeepAllTheirTreesAndReadBackTheirOwn) {
    const NAMING& naming = GetParam();
    naming.lay_down();
    CHILD_PROCESS first({probe(), naming.first, "8000", "first", "wait", "stop"});
    ASSERT_TRUE(wait_until([&] {
        const std::string count = ask(naming.database, "SELECT count(*) FROM messages WHERE text LIKE 'first %'");
        return !count.starts_with("unreadable") && std::stoi(count) > 0;
    }));
    struct stat before {};
    ASSERT_EQ(stat(naming.database.c_str(), &before), 0);

    const CHILD_RESULT second = run_child({probe(), naming.second, "6000", "second"});
    write_file("stop", "");
    const CHILD_RESULT first_result = first.wait();
    ASSERT_EQ(first_result.exit_code, 0) << first_result.err;
    ASSERT_EQ(second.exit_code, 0) << second.err;

    EXPECT_EQ(read_back_of(first_result.out), "read 8000\nothers 0\n");
    EXPECT_EQ(read_back_of(second.out), "read 6000\nothers 0\n");
    EXPECT_EQ(trees_of(naming.database, "first"), "8000|8000\n");
    EXPECT_EQ(trees_of(naming.database, "second"), "0|0\n");
    const std::vector<std::string> own = own_files(naming.directory);
    ASSERT_EQ(own.size(), 1);
    const std::string own_path = naming.directory + "/" + own.front();
    EXPECT_EQ(trees_of(own_path, "second"), "6000|6000\n");
    EXPECT_EQ(ask(own_path, "PRAGMA integrity_check"), "ok\n");
    EXPECT_THAT(warnings_in(second.out), HasSubstr(" is in use by another program; the messages of this one go to "));
    EXPECT_EQ(warnings_in(first_result.out), "");

    struct stat after {};
    ASSERT_EQ(stat(naming.database.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    if (*naming.link != '\0') {
        EXPECT_TRUE(fs::is_symlink(naming.link)) << naming.link;
    }
}

void make_earlier_database(const std::string& file, mode_t mode) {
    ASSERT_EQ(run_child({"sqlite3", file, "CREATE TABLE messages (text TEXT); INSERT INTO messages VALUES ('old')"})
                  .exit_code,
              0);
    ASSERT_EQ(chmod(file.c_str(), mode), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ReportTwoPrograms,
    testing::Values(NAMING{"the same report file", [] {}, "top.zmsg", "top.zmsg", "top.zmsgdb", "."},
                    NAMING{"the database given directly", [] {}, "top.zmsgdb", "top.zmsgdb", "top.zmsgdb", "."},
                    NAMING{"two spellings", [] {}, "top.zmsg", fs::absolute("top.zmsg").string(), "top.zmsgdb", "."},
                    NAMING{"a link to a private database",
                           [] {
                               fs::create_directory("data");
                               make_earlier_database("data/real.zmsgdb", 0600);
                               fs::create_symlink("data/real.zmsgdb", "top.zmsgdb");
                           },
                           "top.zmsg", "top.zmsg", "data/real.zmsgdb", ".", "top.zmsgdb"},
                    NAMING{"a link to a database not yet written",
                           [] {
                               fs::create_directory("data");
                               fs::create_symlink("data/real.zmsgdb", "top.zmsgdb");
                           },
                           "top.zmsg", "top.zmsg", "data/real.zmsgdb", ".", "top.zmsgdb"},
                    NAMING{"a link in another directory",
                           [] {
                               fs::create_directory("other");
                               fs::create_symlink("../top.zmsgdb", "other/top.zmsgdb");
                           },
                           "top.zmsg", "other/top.zmsg", "top.zmsgdb", "other", "other/top.zmsgdb"},
                    NAMING{"a hard link",
                           [] {
                               fs::create_directory("other");
                               make_earlier_database("top.zmsgdb", 0640);
                               fs::create_hard_link("top.zmsgdb", "other/top.zmsgdb");
                           },
                           "top.zmsg", "other/top.zmsg", "top.zmsgdb", "other"}),
    [](const testing::TestParamInfo<NAMING>& info) {
        std::string name = info.param.what;
        std::ranges::replace(name, ' ', '_');
        return name;
    });

// One report file after another, each in a scoped report, as a tool that goes through many designs does: no descriptor
// stays open for a file, so that every database gets its row however many there are.
TEST(ReportPrograms, ManyReportFilesInTurnUnderALowDescriptorLimit) {
    constexpr int FILES = 1100;
    fs::create_directory("many");
    const CHILD_RESULT result =
        run_child({"sh", "-c", "ulimit -n 128 && exec \"$0\" many/top 0 tree files " + std::to_string(FILES), probe()},
                  {.time_limit = std::chrono::seconds(120)});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(warnings_in(result.out), "");
    std::string script;
    for (int file = 0; file < FILES; ++file) {
        script += "ATTACH 'many/top." + std::to_string(file) +
                  ".zmsgdb' AS d; SELECT count(*) FROM d.messages WHERE "
                  "text = 'tree " +
                  std::to_string(file) + "'; DETACH d;\n";
    }
    const CHILD_RESULT counts = run_child({"sqlite3", ":memory:", script});
    std::istringstream lines(counts.out);
    int with_their_row = 0;
    for (std::string line; std::getline(lines, line);) {
        with_their_row += line == "1" ? 1 : 0;
    }
    EXPECT_EQ(with_their_row, FILES) << counts.err;
}

// A report whose database cannot be written tells so, with the number of messages not stored, when it ends: a scoped
// report, a report given a new file, the default report at the program's end, on a full disk, and with the messages in
// a text file instead.
struct UNWRITABLE {
    const char* what;
    std::vector<std::string> command;
    std::string told;
};

void PrintTo(const UNWRITABLE& trial, std::ostream* out) {
    *out << trial.what;
}

class ReportUnwritable : public testing::TestWithParam<UNWRITABLE> {};

TEST_P(ReportUnwritable, SaysHowManyMessagesWereNotStored) {
    std::vector<std::string> command = GetParam().command;
    std::ranges::replace(command, std::string("PROBE"), probe());
    const CHILD_RESULT result = run_child(command, {.time_limit = std::chrono::seconds(60)});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_THAT(warnings_in(result.out), HasSubstr(GetParam().told));
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ReportUnwritable,
    testing::Values(
        UNWRITABLE{
            "a scoped report in a missing directory",
            {"PROBE", "missing/top.zmsg", "100", "tree", "scoped"},
            std::string("The message database missing/top.zmsgdb") + " cannot be written; messages not stored: 100.\n"},
        UNWRITABLE{
            "a report given a new file",
            {"PROBE", "missing/top.zmsg", "100", "tree", "then", "later.zmsg"},
            std::string("The message database missing/top.zmsgdb") + " cannot be written; messages not stored: 100.\n"},
        UNWRITABLE{
            "the default report in a missing directory",
            {"PROBE", "missing/top.zmsg", "100", "tree"},
            std::string("The message database missing/top.zmsgdb") + " cannot be written; messages not stored: 100.\n"},
        // A limit of 300 kB on every file: the console's lines, which the test captures in a file, fit; the database,
        // which holds each text twice, does not.
        UNWRITABLE{
            "a scoped report on a full disk",
            {"sh", "-c", "trap '' XFSZ; ulimit -f 600 && exec \"$0\" top.zmsg 100 tree size 2000 scoped", "PROBE"},
            " cannot be written; messages not stored: "},
        UNWRITABLE{
            "a text file in a missing directory",
            {"sh", "-c", "echo msg_sqlite=off > brenvox.ini && exec \"$0\" missing/top.zmsg 100 tree scoped", "PROBE"},
            std::string("The message file missing/top.zmsg") + " cannot be written; messages not stored: 100.\n"}),
    [](const testing::TestParamInfo<UNWRITABLE>& info) {
        std::string name = info.param.what;
        std::ranges::replace(name, ' ', '_');
        return name;
    });

// Four threads post messages of a megabyte each: the queue holds back its posters by the bytes that wait, so that
// the program's memory stays a small part of what it posts.
TEST(ReportPrograms, LargeMessagesDoNotPileUpInMemory) {
    // Under the address sanitizer, freed blocks would otherwise wait in its quarantine of 256 MB.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const CHILD_RESULT result =
        run_child({probe(), "top.zmsg", "100", "big", "size", "1000000", "threads", "4"},
                  {.environment = {{"ASAN_OPTIONS",
                                    std::string(sanitizer != nullptr ? sanitizer : "") + ":quarantine_size_mb=8"}},
                   // Copying 400 MB is slow under the thread sanitizer: the limit is that of the test itself there.
                   .time_limit = std::chrono::seconds(480)});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(read_back_of(result.out), "read 400\nothers 0\n");
    const size_t peak = result.out.find("peak ");
    ASSERT_NE(peak, std::string::npos);
    const long megabytes = std::stol(result.out.substr(peak + 5));
    std::printf("peak resident memory after posting 400 MB: %ld MB\n", megabytes);
    EXPECT_LT(megabytes, 400);
}

}  // namespace
