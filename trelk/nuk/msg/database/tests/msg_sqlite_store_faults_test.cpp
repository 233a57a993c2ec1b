// What the message database survives: any single failing step of the file operations around SQLite's own, at the
// first write of a run, which replaces the file of an earlier run.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/store_faults.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"

namespace {

using namespace brenvox_testing;

constexpr char DATABASE[] = "d/test.zmsgdb";

// Writes only when the test says so.
struct MANUAL_DISPLAY : MSG_SQLITE_DISPLAY {
    MANUAL_DISPLAY() {
        set_database_file(DATABASE);
        stop_and_flush();
    }
    ~MANUAL_DISPLAY() override { stop_and_flush(); }

    void post_and_flush(const char* text) {
        MSG_I message;
        message.set_msg_text(text);
        post_display(&message, 0);
        flush_message_queue();
    }
};

std::string texts_in_database() {
    const CHILD_RESULT result = run_child({"sqlite3", DATABASE, "SELECT text FROM messages"});
    return result.exit_code == 0 ? result.out : "unreadable: " + result.err;
}

TEST(SqliteStoreFaults, TheFirstWriteOfARunNeverMixesItsMessagesWithAnEarlierRuns) {
    run_forked([] {
        std::filesystem::create_directory("d");
        MANUAL_DISPLAY().post_and_flush("earlier run");
    });
    const std::string earlier = read_file(DATABASE);
    ASSERT_EQ(texts_in_database(), "earlier run\n");
    const STORE_FIGURES figures = walk_faults({
        .put_old = [&] { write_file(DATABASE, earlier); },
        // The display keeps what it cannot write for the next pass and reports nothing, so it claims nothing.
        .save =
            [] {
                MANUAL_DISPLAY().post_and_flush("this run");
                return false;
            },
        .read = [&] { return read_file(DATABASE) == earlier ? earlier : texts_in_database(); },
        .directory = "d",
        .reports = false,
    });
    std::printf("%s\n", figures.summary("message database").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

}  // namespace

namespace {

TEST(SqliteStoreFaults, AJournalOfAnEarlierRunGoesWithItsFile) {
    run_forked([] {
        std::filesystem::create_directory("d");
        MANUAL_DISPLAY display;
        for (int count = 0; count < 200; ++count) {
            display.post_and_flush("earlier run");
        }
    });
    // A writer of the earlier run dies inside a transaction that has already changed the file.
    run_forked([] {
        sqlite3* database = nullptr;
        sqlite3_open(DATABASE, &database);
        sqlite3_exec(database, "PRAGMA cache_size = 1; BEGIN; UPDATE messages SET text = 'half written';", nullptr,
                     nullptr, nullptr);
        _exit(0);
    });
    ASSERT_TRUE(file_exists(std::string(DATABASE) + "-journal"));

    run_forked([] { MANUAL_DISPLAY().post_and_flush("this run"); });
    EXPECT_EQ(texts_in_database(), "this run\n");
    EXPECT_EQ(list_directory("d"), std::vector<std::string>{"test.zmsgdb"});
}

}  // namespace
