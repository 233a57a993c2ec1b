#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <variant>

#include "trelk/nuk/msg/database/msg_sqlite_statement.h"

// Inserts the rows of one transaction, preparing each table's statement once.
//
// A row that the database refuses for what it holds is skipped. Any other failure (a lock, a full disk) spoils the
// transaction: nothing more is inserted, because SQLite may have rolled back already and would commit each later row
// on its own.
class MSG_SQLITE_INSERTER {
public:
    enum TABLE { MESSAGES, HIERARCHY, TAGS, TAG_TYPES, TABLE_COUNT };
    // The texts are not copied: they must stay until insert returns.
    using VALUE = std::variant<int64_t, std::string_view>;

    MSG_SQLITE_INSERTER(sqlite3* database, MSG_SQLITE_DISPLAY* display, MSG_SQLITE_ADAPTER_INTERFACE* adapter)
        : m_database(database), m_display(display), m_adapter(adapter) {}

    // The values stand in the order of the table's columns, without the sequence id of a message.
    bool insert(TABLE table, std::initializer_list<VALUE> values);

    [[nodiscard]] bool is_spoiled() const { return m_is_spoiled; }

private:
    MSG_SQLITE_STATEMENT* prepared_statement(TABLE table);
    void note_failure(int status);

    sqlite3* m_database;
    MSG_SQLITE_DISPLAY* m_display;
    MSG_SQLITE_ADAPTER_INTERFACE* m_adapter;
    std::array<std::optional<MSG_SQLITE_STATEMENT>, TABLE_COUNT> m_statements;
    bool m_is_spoiled = false;
};
