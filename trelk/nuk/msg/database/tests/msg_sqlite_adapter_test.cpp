#include "trelk/nuk/msg/database/msg_sqlite_adapter.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "testing/files.h"
#include "testing/internal_error.h"
#include "trelk/nuk/msg/database/msg_sqlite_statement.h"

namespace {

using testing::ElementsAre;

struct RECORDING_ADAPTER : MSG_SQLITE_ADAPTER_IMPLEMENTATION {
    void report(const char* text) override { reports.emplace_back(text); }

    std::vector<std::string> reports;
};

class SqliteAdapter : public testing::Test {
protected:
    ~SqliteAdapter() override { EXPECT_EQ(sqlite3_close(database), SQLITE_OK); }

    RECORDING_ADAPTER adapter;
    sqlite3* database = adapter.open("test.db", false);
};

TEST(SqliteStatus, NamesPrimaryCodesOnly) {
    const std::pair<int, const char*> cases[] = {
        {SQLITE_OK, "OK"},         {SQLITE_BUSY, "BUSY"}, {SQLITE_FULL, "FULL"},         {SQLITE_MISUSE, "MISUSE"},
        {SQLITE_NOTADB, "NOTADB"}, {SQLITE_ROW, "ROW"},   {SQLITE_DONE, "DONE"},         {27, "UNKNOWN"},
        {-1, "UNKNOWN"},           {102, "UNKNOWN"},      {SQLITE_IOERR_READ, "UNKNOWN"}};
    for (const auto& [code, name] : cases) {
        EXPECT_STREQ(msg_sqlite_status_string(code), name);
    }
}

TEST_F(SqliteAdapter, BindsByNameAndReadsRowsQuietly) {
    MSG_SQLITE_STATEMENT statement(database, "SELECT :text, NULL, :number", nullptr, &adapter);
    ASSERT_TRUE(statement.prepare());
    EXPECT_TRUE(statement.bind_text(statement.get_parameter_index(":text"), std::string(40, 'x').c_str()));
    EXPECT_TRUE(statement.bind_int64(statement.get_parameter_index(":number"), -5'000'000'000));
    MSG_SQLITE_ROWS rows = {{"old"}};
    EXPECT_TRUE(statement.get_all_rows(rows));
    EXPECT_THAT(rows, ElementsAre(ElementsAre(std::string(40, 'x'), "", "-5000000000")));
    EXPECT_THAT(adapter.reports, ElementsAre());
}

TEST_F(SqliteAdapter, ReportsWhatSqliteRefuses) {
    EXPECT_FALSE(MSG_SQLITE_STATEMENT(database, "SELECT * FROM nothing", nullptr, &adapter).prepare());

    MSG_SQLITE_STATEMENT overflow(database, "SELECT abs(-9223372036854775807 - 1)", nullptr, &adapter);
    ASSERT_TRUE(overflow.prepare());
    EXPECT_EQ(overflow.get_parameter_index(":none"), 0);
    EXPECT_FALSE(overflow.bind_int64(1, 0));
    MSG_SQLITE_ROWS rows = {{"old"}};
    EXPECT_FALSE(overflow.get_all_rows(rows));
    EXPECT_THAT(rows, ElementsAre(ElementsAre("old")));

    sqlite3_close(adapter.open("missing.db", true));
    EXPECT_FALSE(brenvox_testing::file_exists("missing.db"));

    EXPECT_THAT(adapter.reports, ElementsAre("Preparation failed! Status: ERROR", "Can't find index for \":none\"",
                                             "Binding failed! Status: RANGE", "Step failed! Status: ERROR",
                                             "Database creation failed! Status: CANTOPEN"));
}

TEST_F(SqliteAdapter, MissingHandlesFailWithoutAReport) {
    MSG_SQLITE_STATEMENT unprepared(database, "SELECT :a", nullptr, &adapter);
    MSG_SQLITE_ROWS rows;
    EXPECT_FALSE(unprepared.step() || unprepared.bind_text(1, "") || unprepared.get_all_rows(rows));
    EXPECT_EQ(adapter.open(nullptr, false), nullptr);
    EXPECT_EQ(adapter.last_insert_rowid(nullptr), 0);
    EXPECT_THAT(adapter.reports, ElementsAre());
    EXPECT_INTERNAL_ERROR(MSG_SQLITE_STATEMENT(nullptr, "", nullptr, &adapter), "database != NULL");
}

TEST_F(SqliteAdapter, ReadOnlyConnectionChangesNothing) {
    sqlite3* reader = adapter.open("test.db", true);
    EXPECT_EQ(sqlite3_exec(reader, "CREATE TABLE t (a)", nullptr, nullptr, nullptr), SQLITE_READONLY);
    sqlite3_close(reader);
}

}  // namespace
