// The checked SQLite calls through which the message database works.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "trelk/nuk/msg/msg_export.h"

class MSG_SQLITE_DISPLAY;
struct sqlite3;
struct sqlite3_stmt;

// Handles stay the caller's. A null handle or text, or the parameter index 0, quietly gives false, 0 or null; a call
// that SQLite refuses gives the same and is reported. Nothing throws.
class MSG_EXPORT MSG_SQLITE_ADAPTER_INTERFACE {
public:
    virtual ~MSG_SQLITE_ADAPTER_INTERFACE() = default;

    // True for a row and for the end of the statement. Reports nothing.
    virtual bool step(sqlite3_stmt* statement) = 0;
    // True for a row only. The end of the rows is not reported.
    virtual bool step_for_row(sqlite3_stmt* statement) = 0;
    // The text is copied.
    virtual bool bind_text(sqlite3_stmt* statement, int index, const char* text) = 0;
    // The text is not copied: it must stay until the statement is stepped, reset and bound anew, or finalized.
    virtual bool bind_kept_text(sqlite3_stmt* statement, int index, std::string_view text) {
        return bind_text(statement, index, std::string(text).c_str());
    }
    virtual bool bind_int64(sqlite3_stmt* statement, int index, int64_t value) = 0;
    virtual bool finalize(sqlite3_stmt* statement) = 0;
    virtual int bind_parameter_index(sqlite3_stmt* statement, const char* name) = 0;
    virtual int column_count(sqlite3_stmt* statement) = 0;
    // Valid until the next step; null for an SQL NULL.
    virtual const char* column_text(sqlite3_stmt* statement, int column) = 0;
    virtual int64_t last_insert_rowid(sqlite3* database) = 0;
    // Creates a missing file unless read_only is set. A failure may give a handle too, which must be closed as well.
    virtual sqlite3* open(const char* file_name, bool read_only) = 0;
    virtual bool prepare(sqlite3* database, const char* sql, sqlite3_stmt** statement) = 0;
    // The display whose debug output receives the reports; not owned. Without one they are dropped.
    virtual void set_display(MSG_SQLITE_DISPLAY* display) = 0;
};

// The adapter that calls SQLite. Its two hooks let a derived class watch the statuses and the reports.
class MSG_EXPORT MSG_SQLITE_ADAPTER_IMPLEMENTATION : public MSG_SQLITE_ADAPTER_INTERFACE {
public:
    bool step(sqlite3_stmt* statement) override;
    bool step_for_row(sqlite3_stmt* statement) override;
    bool bind_text(sqlite3_stmt* statement, int index, const char* text) override;
    bool bind_kept_text(sqlite3_stmt* statement, int index, std::string_view text) override;
    bool bind_int64(sqlite3_stmt* statement, int index, int64_t value) override;
    bool finalize(sqlite3_stmt* statement) override;
    int bind_parameter_index(sqlite3_stmt* statement, const char* name) override;
    int column_count(sqlite3_stmt* statement) override;
    const char* column_text(sqlite3_stmt* statement, int column) override;
    int64_t last_insert_rowid(sqlite3* database) override;
    sqlite3* open(const char* file_name, bool read_only) override;
    bool prepare(sqlite3* database, const char* sql, sqlite3_stmt** statement) override;
    void set_display(MSG_SQLITE_DISPLAY* display) override;

    // Whether the status is the expected one; reports it when not.
    virtual bool check_status(const char* operation, int status, int expected_status);
    // Passes a finished text, which must not be null, to the display.
    virtual void report(const char* format_string);

private:
    MSG_SQLITE_DISPLAY* m_display = nullptr;
};

// The name of a primary result code, such as "BUSY"; "UNKNOWN" for any other number.
MSG_EXPORT const char* msg_sqlite_status_string(int status);
