#include "trelk/nuk/msg/database/internal/msg_sqlite_inserter.h"

#include <sqlite3.h>

#include "trelk/nuk/msg/database/msg_sqlite_display.h"

namespace {

// Indexed by MSG_SQLITE_INSERTER::TABLE. SQLite numbers the parameters from 1, in the order in which they appear.
constexpr const char* INSERTIONS[] = {
    ("INSERT INTO messages (message_id, time, source, type, text, flag, suppressible, file, line, location) "
     "VALUES (:message_id, :time, :source, :type, :text, :flag, :suppressible, :file, :line, :location)"),
    "INSERT INTO hierarchy VALUES (:parent, :child);",
    "INSERT INTO tags VALUES (:message_id, :tag, :value);",
    "INSERT INTO tag_types VALUES (:tag_type);",
};

bool bind_values(MSG_SQLITE_STATEMENT& statement, std::initializer_list<MSG_SQLITE_INSERTER::VALUE> values) {
    int index = 0;
    for (const MSG_SQLITE_INSERTER::VALUE& value : values) {
        ++index;
        const int64_t* number = std::get_if<int64_t>(&value);
        if (!(number ? statement.bind_int64(index, *number)
                     : statement.bind_kept_text(index, std::get<std::string_view>(value)))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool MSG_SQLITE_INSERTER::insert(TABLE table, std::initializer_list<VALUE> values) {
    MSG_SQLITE_STATEMENT* statement = m_is_spoiled ? nullptr : prepared_statement(table);
    if (statement == nullptr || !bind_values(*statement, values)) {
        return false;
    }
    statement->step();
    if (statement->reset()) {
        return true;
    }
    statement->check_status("Step", statement->get_status(), SQLITE_DONE);
    note_failure(statement->get_status());
    return false;
}

MSG_SQLITE_STATEMENT* MSG_SQLITE_INSERTER::prepared_statement(TABLE table) {
    std::optional<MSG_SQLITE_STATEMENT>& statement = m_statements[table];
    if (statement || statement.emplace(m_database, INSERTIONS[table], m_display, m_adapter).prepare()) {
        return &*statement;
    }
    if (table == MESSAGES) {
        m_display->print_debug_output("MSG_SQLITE_DISPLAY::write_message_and_get_sequence_id prepare failed");
    }
    note_failure(statement->get_status());
    statement.reset();
    return nullptr;
}

void MSG_SQLITE_INSERTER::note_failure(int status) {
    const bool would_fail_again = status == SQLITE_ERROR || status == SQLITE_CONSTRAINT || status == SQLITE_TOOBIG;
    m_is_spoiled = !would_fail_again;
}
