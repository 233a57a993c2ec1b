// What the message database keeps when its file is reached by other names or belongs to another user.

#include <gtest/gtest.h>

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

TEST(SqliteStoreNames, TheDatabaseKeepsItsNamesAndOwners) {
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
    });
    std::printf("%s\n", figures.summary("message database names and owners").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

}  // namespace
