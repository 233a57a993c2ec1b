// The display's readers.
#include <sqlite3.h>

#include "trelk/nuk/msg/database/internal/msg_sqlite_connection.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"

namespace {

constexpr int NO_UPPER_BOUND = -1;

constexpr char SELECT_FROM_LOWER_BOUND[] =
    "SELECT messages.sequence_id, hierarchy.parent_id, messages.message_id, messages.type, messages.text"
    "    FROM messages "
    "    LEFT JOIN hierarchy ON messages.sequence_id=hierarchy.child_id "
    "    WHERE (messages.sequence_id >= :lower_bound)";

constexpr char UP_TO_UPPER_BOUND[] = " AND           (messages.sequence_id <= :upper_bound)";

constexpr char SELECT_ALL_TREES[] =
    "SELECT location "
    "    FROM messages "
    "    where (messages.sequence_id NOT IN (select child_id from hierarchy) ) ";

constexpr char SELECT_SERIOUS_TREES[] =
    "SELECT location "
    "    FROM messages "
    "    where( (messages.sequence_id NOT IN (select child_id from hierarchy) ) AND "
    "      (messages.type LIKE '%Critical Warning%' OR messages.type LIKE 'Error'))";

int select_rows(sqlite3* database, const char* sql, MSG_SQLITE_ROWS& rows) {
    MSG_SQLITE_ADAPTER_IMPLEMENTATION silent_adapter;
    MSG_SQLITE_STATEMENT statement(database, sql, nullptr, &silent_adapter);
    if (statement.prepare()) {
        statement.get_all_rows(rows);
    }
    return statement.get_status();
}

int select_rows_from_file(const std::string& file, const char* sql, MSG_SQLITE_ROWS& rows) {
    sqlite3* database = nullptr;
    if (const int status = msg_sqlite_connect(file.c_str(), MSG_SQLITE_ACCESS::READ, &database); status != SQLITE_OK) {
        return status;
    }
    const int read_status = select_rows(database, sql, rows);
    const int close_status = msg_sqlite_disconnect(&database, SQLITE3_VYSTRA_WRAPPER::sqlite3_close_even_busy);
    return read_status != SQLITE_OK ? read_status : close_status;
}

}  // namespace

void MSG_SQLITE_DISPLAY::poll_messages(MSG_SQLITE_ROWS& rows, int lower, int upper) {
    const bool is_bounded = upper != NO_UPPER_BOUND;
    const std::string sql = std::string(SELECT_FROM_LOWER_BOUND) + (is_bounded ? UP_TO_UPPER_BOUND : "");
    // The writer thread may be opening the connection or writing through it meanwhile.
    const THR_SCOPED_MUTEX lock(m_writer_mutex);
    MSG_SQLITE_STATEMENT statement(m_database, sql, this, m_adapter.get());
    statement.prepare();
    statement.bind_int64(statement.get_parameter_index(":lower_bound"), lower);
    if (is_bounded) {
        statement.bind_int64(statement.get_parameter_index(":upper_bound"), upper);
    }
    if (statement.get_all_rows(rows)) {
        pretty_print_table(rows);
    }
}

void MSG_SQLITE_DISPLAY::all_messages_in_tcl(MSG_SQLITE_ROWS& rows) {
    const THR_SCOPED_MUTEX lock(m_writer_mutex);
    MSG_SQLITE_STATEMENT statement(m_database, SELECT_ALL_TREES, this, m_adapter.get());
    if (statement.prepare() && statement.get_all_rows(rows)) {
        pretty_print_table(rows);
    }
}

int MSG_SQLITE_DISPLAY::get_all_messages_from_db_file(const std::string& file, MSG_SQLITE_ROWS& rows) {
    return select_rows_from_file(file, SELECT_ALL_TREES, rows);
}

int MSG_SQLITE_DISPLAY::get_cw_and_error_messages_from_db_file(const std::string& file, MSG_SQLITE_ROWS& rows) {
    return select_rows_from_file(file, SELECT_SERIOUS_TREES, rows);
}
