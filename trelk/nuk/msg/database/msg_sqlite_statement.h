#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "trelk/nuk/msg/database/msg_sqlite_adapter.h"
#include "trelk/nuk/msg/msg_export.h"

using MSG_SQLITE_ROW = std::vector<std::string>;
using MSG_SQLITE_ROWS = std::vector<MSG_SQLITE_ROW>;

// One SQL statement, finalized with the object. Prepare it, bind its parameters, then step it or collect its rows.
// Not thread-safe.
class MSG_EXPORT MSG_SQLITE_STATEMENT {
public:
    // The connection, the display (which may be null) and the adapter must outlive the statement.
    MSG_SQLITE_STATEMENT(sqlite3* database, std::string sql, MSG_SQLITE_DISPLAY* display,
                         MSG_SQLITE_ADAPTER_INTERFACE* adapter);
    virtual ~MSG_SQLITE_STATEMENT();
    MSG_SQLITE_STATEMENT(const MSG_SQLITE_STATEMENT&) = delete;
    MSG_SQLITE_STATEMENT& operator=(const MSG_SQLITE_STATEMENT&) = delete;

    virtual bool prepare();
    // True for a row and for the end of the statement.
    virtual bool step();
    // The current row, with an empty text for each NULL.
    virtual void get_row(MSG_SQLITE_ROW& row);
    // Steps to the end. On failure the result is false and the rows stay as they were.
    virtual bool get_all_rows(MSG_SQLITE_ROWS& rows);
    // The index of a parameter such as ":message_id", or 0.
    virtual int get_parameter_index(const char* name);
    virtual bool bind_text(int index, const char* text);
    virtual bool bind_int64(int index, int64_t value);
    // Binds without a copy: the text must stay until the next binding or the end of the statement.
    bool bind_kept_text(int index, std::string_view text);
    // Whether the status is the expected one; tells the display when not.
    virtual bool check_status(const char* operation, int status, int expected_status);

    // Makes the statement ready to run again. Returns false when its last step had failed.
    bool reset();
    // SQLite's result code of the last prepare, reset or get_all_rows; 0 for success.
    [[nodiscard]] int get_status() const { return m_status; }

private:
    sqlite3* m_database;
    std::string m_sql;
    sqlite3_stmt* m_statement = nullptr;
    MSG_SQLITE_DISPLAY* m_display;
    MSG_SQLITE_ADAPTER_INTERFACE* m_adapter;
    int m_status = 0;
};
