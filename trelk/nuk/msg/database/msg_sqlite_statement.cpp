#include "trelk/nuk/msg/database/msg_sqlite_statement.h"

#include <sqlite3.h>

#include <utility>

#include "trelk/nuk/msg/database/internal/msg_sqlite_failure.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"
#include "trelk/nuk/msg/internal/msg_check.h"

MSG_SQLITE_STATEMENT::MSG_SQLITE_STATEMENT(sqlite3* database, std::string sql, MSG_SQLITE_DISPLAY* display,
                                           MSG_SQLITE_ADAPTER_INTERFACE* adapter)
    : m_database(database), m_sql(std::move(sql)), m_display(display), m_adapter(adapter) {
    MSG_CHECK(database != NULL);
}

MSG_SQLITE_STATEMENT::~MSG_SQLITE_STATEMENT() {
    m_adapter->finalize(m_statement);
}

bool MSG_SQLITE_STATEMENT::prepare() {
    m_adapter->finalize(std::exchange(m_statement, nullptr));
    const bool prepared = m_adapter->prepare(m_database, m_sql.c_str(), &m_statement);
    m_status = prepared ? SQLITE_OK : sqlite3_errcode(m_database);
    return prepared;
}

bool MSG_SQLITE_STATEMENT::step() {
    return m_adapter->step(m_statement);
}

void MSG_SQLITE_STATEMENT::get_row(MSG_SQLITE_ROW& row) {
    row.clear();
    const int columns = m_adapter->column_count(m_statement);
    for (int column = 0; column < columns; ++column) {
        const char* text = m_adapter->column_text(m_statement, column);
        row.emplace_back(text != nullptr ? text : "");
    }
}

bool MSG_SQLITE_STATEMENT::get_all_rows(MSG_SQLITE_ROWS& rows) {
    if (m_statement == nullptr) {
        return false;
    }
    MSG_SQLITE_ROWS found;
    while (m_adapter->step_for_row(m_statement)) {
        get_row(found.emplace_back());
    }
    if (!reset()) {
        return false;
    }
    rows = std::move(found);
    return true;
}

int MSG_SQLITE_STATEMENT::get_parameter_index(const char* name) {
    return m_adapter->bind_parameter_index(m_statement, name);
}

bool MSG_SQLITE_STATEMENT::bind_text(int index, const char* text) {
    return m_adapter->bind_text(m_statement, index, text);
}

bool MSG_SQLITE_STATEMENT::bind_kept_text(int index, std::string_view text) {
    return m_adapter->bind_kept_text(m_statement, index, text);
}

bool MSG_SQLITE_STATEMENT::bind_int64(int index, int64_t value) {
    return m_adapter->bind_int64(m_statement, index, value);
}

bool MSG_SQLITE_STATEMENT::check_status(const char* operation, int status, int expected_status) {
    if (status != expected_status && m_display != nullptr) {
        m_display->print_debug_output(msg_sqlite_failure_text(operation, status).c_str());
    }
    return status == expected_status;
}

bool MSG_SQLITE_STATEMENT::reset() {
    m_status = sqlite3_reset(m_statement);
    return m_status == SQLITE_OK;
}
