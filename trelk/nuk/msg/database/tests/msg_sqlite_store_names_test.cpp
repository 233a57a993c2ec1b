// What the message database keeps when its file is reached by other names or belongs to another user.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/store_faults.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"

namespace {

using namespace brenvox_testing;

// A run of its own that writes one message: its first write replaces the database of an earlier run.
struct ONE_RUN : MSG_SQLITE_DISPLAY {
    explicit ONE_RUN(const std::string& file) {
        set_database_file(file.c_str());
        stop_and_flush();
    }
    ~ONE_RUN() override { stop_and_flush(); }

    // The display tells its failures only through its debug output, which this one counts in every mode.
    void print_debug_output(const char* text) override {
        ++failures;
        MSG_SQLITE_DISPLAY::print_debug_output(text);
    }

    // True when the message was stored.
    bool post_and_flush(const std::string& text) {
        MSG_I message;
        message.set_msg_text(text.c_str());
        post_display(&message, 0);
        flush_message_queue();
        return failures == 0;
    }

    int failures = 0;
};

// One save here is a whole run, which holds the database from its first write to its end. Two writers of runs back to
// back are therefore two programs at once all along, and whether the second finds the first one's run still going,
// and writes a file of its own, depends on how long each run takes: those two rows are left to the table of two
// programs at once in msg_sqlite_display_test.cpp, which judges where every row went.
TEST(SqliteStoreNames, TheDatabaseKeepsItsNamesAndOwners) {
    std::vector<FILE_NAMING> namings;
    std::ranges::copy_if(EVERY_FILE_NAMING, std::back_inserter(namings), [](FILE_NAMING naming) {
        return naming != FILE_NAMING::TWO_SPELLINGS && naming != FILE_NAMING::TWO_NAMES;
    });
    const STORE_FIGURES figures = try_names_and_owners({
        .file = "test.zmsgdb",
        .save = [](const std::string& name, const std::string& value) { return ONE_RUN(name).post_and_flush(value); },
        .read =
            [](const std::string& name) {
                if (!file_exists(name)) {
                    return std::string();
                }
                const CHILD_RESULT result = run_child({"sqlite3", name, "SELECT text FROM messages"});
                return result.exit_code == 0 ? result.out : "unreadable: " + result.err;
            },
        .namings = namings,
    });
    std::printf("%s\n", figures.summary("message database names and owners").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

// A run that has ended holds its file by no name: right after it, the shell takes the file's exclusive lock without
// waiting, and the next run, of this program or another, writes the file itself rather than one of its own beside it.
TEST(SqliteStoreNames, AnEndedRunHoldsTheFileByNoName) {
    std::filesystem::create_directory("link");
    std::filesystem::create_symlink("../test.zmsgdb", "link/test.zmsgdb");
    const std::string names[] = {"test.zmsgdb", std::filesystem::absolute("test.zmsgdb").string(), "link/test.zmsgdb"};
    std::vector<std::string> entries = list_directory(".");
    entries.push_back("test.zmsgdb");
    std::ranges::sort(entries);
    for (int round = 0; round < 30; ++round) {
        const std::string& name = names[round % 3];
        SCOPED_TRACE(name + ", round " + std::to_string(round));
        const std::string value = "run " + std::to_string(round);
        if (round % 2 == 0) {
            ASSERT_TRUE(ONE_RUN(name).post_and_flush(value));
        } else {
            const CHILD_RESULT other = run_forked([&] { _exit(ONE_RUN(name).post_and_flush(value) ? 0 : 1); });
            ASSERT_EQ(other.exit_code, 0) << other.out << other.err;
            EXPECT_EQ(other.out, "");
        }
        const CHILD_RESULT shell = run_child({"sqlite3", "test.zmsgdb", "BEGIN EXCLUSIVE; COMMIT;"});
        EXPECT_EQ(shell.exit_code, 0) << shell.err;
        EXPECT_EQ(output_of({"sqlite3", "test.zmsgdb", "SELECT text FROM messages"}), value + "\n");
        EXPECT_EQ(list_directory("."), entries);
    }
}

}  // namespace
