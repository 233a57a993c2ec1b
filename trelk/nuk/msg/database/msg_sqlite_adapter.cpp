#include "trelk/nuk/msg/database/msg_sqlite_adapter.h"

#include <sqlite3.h>

#include <cstring>
#include <iterator>
#include <string>

#include "trelk/nuk/msg/database/internal/msg_sqlite_connection.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_failure.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"
#include "trelk/nuk/msg/internal/msg_check.h"

const char* msg_sqlite_status_string(int status) {
    static constexpr const char* NAMES[] = {
        "OK",        "ERROR",      "INTERNAL", "PERM",     "ABORT", "BUSY",     "LOCKED",   "NOMEM", "READONLY",
        "INTERRUPT", "IOERR",      "CORRUPT",  "NOTFOUND", "FULL",  "CANTOPEN", "PROTOCOL", "EMPTY", "SCHEMA",
        "TOOBIG",    "CONSTRAINT", "MISMATCH", "MISUSE",   "NOLFS", "AUTH",     "FORMAT",   "RANGE", "NOTADB"};
    static_assert(std::size(NAMES) == SQLITE_NOTADB + 1);

    switch (status) {
        case SQLITE_ROW:
            return "ROW";
        case SQLITE_DONE:
            return "DONE";
        default:
            return status >= 0 && status < std::ssize(NAMES) ? NAMES[status] : "UNKNOWN";
    }
}

std::string msg_sqlite_failure_text(const char* operation, int status) {
    return std::string(operation) + " failed! Status: " + msg_sqlite_status_string(status);
}

bool MSG_SQLITE_ADAPTER_IMPLEMENTATION::step(sqlite3_stmt* statement) {
    if (statement == nullptr) {
        return false;
    }
    const int status = sqlite3_step(statement);
    return status == SQLITE_ROW || status == SQLITE_DONE;
}

bool MSG_SQLITE_ADAPTER_IMPLEMENTATION::step_for_row(sqlite3_stmt* statement) {
    if (statement == nullptr) {
        return false;
    }
    const int status = sqlite3_step(statement);
    if (status != SQLITE_ROW) {
        check_status("Step", status, SQLITE_DONE);
    }
    return status == SQLITE_ROW;
}

bool MSG_SQLITE_ADAPTER_IMPLEMENTATION::bind_text(sqlite3_stmt* statement, int index, const char* text) {
    return statement != nullptr && index != 0 && text != nullptr &&
           check_status("Binding", sqlite3_bind_text(statement, index, text, -1, SQLITE_TRANSIENT), SQLITE_OK);
}

bool MSG_SQLITE_ADAPTER_IMPLEMENTATION::bind_kept_text(sqlite3_stmt* statement, int index, std::string_view text) {
    return statement != nullptr && index != 0 &&
           check_status("Binding",
                        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC),
                        SQLITE_OK);
}

bool MSG_SQLITE_ADAPTER_IMPLEMENTATION::bind_int64(sqlite3_stmt* statement, int index, int64_t value) {
    return statement != nullptr && index != 0 &&
           check_status("Binding", sqlite3_bind_int64(statement, index, value), SQLITE_OK);
}

bool MSG_SQLITE_ADAPTER_IMPLEMENTATION::finalize(sqlite3_stmt* statement) {
    return statement != nullptr && check_status("Finalization", sqlite3_finalize(statement), SQLITE_OK);
}

int MSG_SQLITE_ADAPTER_IMPLEMENTATION::bind_parameter_index(sqlite3_stmt* statement, const char* name) {
    if (statement == nullptr || name == nullptr) {
        return 0;
    }
    const int index = sqlite3_bind_parameter_index(statement, name);
    if (index == 0) {
        report((std::string("Can't find index for \"") + name + '"').c_str());
    }
    return index;
}

int MSG_SQLITE_ADAPTER_IMPLEMENTATION::column_count(sqlite3_stmt* statement) {
    return statement != nullptr ? sqlite3_column_count(statement) : 0;
}

const char* MSG_SQLITE_ADAPTER_IMPLEMENTATION::column_text(sqlite3_stmt* statement, int column) {
    return statement != nullptr ? reinterpret_cast<const char*>(sqlite3_column_text(statement, column)) : nullptr;
}

int64_t MSG_SQLITE_ADAPTER_IMPLEMENTATION::last_insert_rowid(sqlite3* database) {
    return database != nullptr ? sqlite3_last_insert_rowid(database) : 0;
}

sqlite3* MSG_SQLITE_ADAPTER_IMPLEMENTATION::open(const char* file_name, bool read_only) {
    if (file_name == nullptr) {
        return nullptr;
    }
    sqlite3* database = nullptr;
    const int status = read_only
                           ? SQLITE3_VYSTRA_WRAPPER::sqlite3_open_read_only(file_name, &database)
                           : sqlite3_open_v2(file_name, &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (status != SQLITE_OK) {
        report(msg_sqlite_failure_text("Database creation", status).c_str());
    }
    return database;
}

bool MSG_SQLITE_ADAPTER_IMPLEMENTATION::prepare(sqlite3* database, const char* sql, sqlite3_stmt** statement) {
    if (database == nullptr || sql == nullptr) {
        return false;
    }
    const int length = static_cast<int>(std::strlen(sql));
    return check_status("Preparation", sqlite3_prepare_v2(database, sql, length, statement, nullptr), SQLITE_OK);
}

void MSG_SQLITE_ADAPTER_IMPLEMENTATION::set_display(MSG_SQLITE_DISPLAY* display) {
    m_display = display;
}

bool MSG_SQLITE_ADAPTER_IMPLEMENTATION::check_status(const char* operation, int status, int expected_status) {
    if (operation == nullptr) {
        return false;
    }
    if (status != expected_status) {
        report(msg_sqlite_failure_text(operation, status).c_str());
    }
    return status == expected_status;
}

void MSG_SQLITE_ADAPTER_IMPLEMENTATION::report(const char* format_string) {
    MSG_CHECK(format_string != NULL);
    if (m_display != nullptr) {
        m_display->print_debug_output(format_string);
    }
}
