// How the display turns message trees into rows.
#include <sqlite3.h>

#include <iterator>

#include "trelk/nuk/gen/time/gen_time_text.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_connection.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_failure.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_inserter.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_schema.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/internal/msg_text_location.h"
#include "trelk/nuk/msg/message/msg_null.h"

namespace {

constexpr int64_t MILLISECONDS_PER_SECOND = 1000;

std::string id_cell(const MSG_POST& message) {
    return message.has_id() ? std::to_string(message.get_id()) : "NULL";
}

const char* suppressible_cell(const MSG_POST& message, bool is_top_level) {
    if (!message.suppressible()) {
        return "0";
    }
    return is_top_level && message.get_suppress() && message.get_suppress_type() != MSG_SUPPRESS_NEWLY ? "2" : "1";
}

const char* tag_name(MSG_TAG_TYPE tag) {
    using MSG_SQLITE_SCHEMA::TAG_NAMES;
    return static_cast<size_t>(tag) < std::size(TAG_NAMES) ? TAG_NAMES[tag] : "";
}

// The file and line of the first text location.
void fill_place_cells(const MSG_POST& message, std::string* file, std::string* line) {
    for (const MSG_LOCATION* location : message.locations()) {
        if (const MSG_TEXT_LOCATION_SCHEMA* place = msg_text_schema_of(*location)) {
            *file = place->get_source().get_string();
            *line = std::to_string(place->get_line());
            return;
        }
    }
}

// Most messages share their second with the one before. Posting threads make cells at once, so each has its own.
std::string time_cell(const MSG_POST& message) {
    thread_local int64_t t_last_seconds = 0;
    thread_local std::string t_last_cell;
    const int64_t seconds = message.get_timestamp() / MILLISECONDS_PER_SECOND;
    if (seconds != t_last_seconds) {
        t_last_seconds = seconds;
        t_last_cell = seconds != 0 ? gen_get_iso_style_date_and_time(seconds) : std::string();
    }
    return t_last_cell;
}

MSG_SQLITE_ROW_CELLS make_row(const MSG_POST& message, bool is_top_level, int32_t parent) {
    MSG_SQLITE_ROW_CELLS row{
        .cells = {id_cell(message), time_cell(message), message.get_source(), message.get_type_string(),
                  message.get_msg_text(), message.get_flag() ? "1" : "0", suppressible_cell(message, is_top_level)},
        .tags = {},
        .parent = parent};
    fill_place_cells(message, &row.cells[7], &row.cells[8]);
    message.to_tcl_string(row.cells[9]);
    for (const auto& [tag, value] : message.get_tags()) {
        row.tags.emplace_back(tag_name(tag), value);
    }
    return row;
}

}  // namespace

bool MSG_SQLITE_DISPLAY::execute(const char* sql) {
    MSG_SQLITE_STATEMENT statement(m_database, sql, this, m_adapter.get());
    return statement.prepare() && statement.step();
}

// Takes SQLite's write lock at once, so that the transaction cannot fail half-way for a lock.
bool MSG_SQLITE_DISPLAY::start_transaction() {
    m_inserter.reset();
    m_last_row_id = 0;
    const int status = msg_sqlite_begin_writing(m_database);
    if (status != SQLITE_OK) {
        print_debug_output(msg_sqlite_failure_text("Step", status).c_str());
    }
    return status == SQLITE_OK;
}

// A commit can fail after its rows have become durable, when the journal cannot be removed, say. Only the rows that
// the file holds afterwards tell: the batch is written again only when its last row is not there.
bool MSG_SQLITE_DISPLAY::end_transaction() {
    const bool is_spoiled = inserter().is_spoiled();
    m_inserter.reset();
    if (!is_spoiled && execute("COMMIT;")) {
        return true;
    }
    if (sqlite3_get_autocommit(m_database) == 0) {
        execute("ROLLBACK;");
    }
    // SQLite recovers from a failed commit only once the connection lets go of the file.
    if (const int status = msg_sqlite_renew_hold(m_database); status != SQLITE_OK) {
        print_debug_output(msg_sqlite_failure_text("Holding the file", status).c_str());
        close_database_connection();
        return false;
    }
    if (is_spoiled || m_last_row_id == 0) {
        return false;
    }
    MSG_SQLITE_STATEMENT check(m_database, "SELECT count(*) FROM messages WHERE sequence_id = :sequence_id", this,
                               m_adapter.get());
    MSG_SQLITE_ROWS rows;
    const bool committed = check.prepare() && check.bind_int64(1, m_last_row_id) && check.get_all_rows(rows) &&
                           rows.size() == 1 && rows.front() == MSG_SQLITE_ROW{"1"};
    if (committed) {
        print_debug_output("The commit was reported as failed, but its rows are stored.");
    }
    return committed;
}

MSG_SQLITE_INSERTER& MSG_SQLITE_DISPLAY::inserter() {
    if (m_inserter == nullptr) {
        m_inserter = std::make_unique<MSG_SQLITE_INSERTER>(m_database, this, m_adapter.get());
    }
    return *m_inserter;
}

// Parents first, and without recursion: a chain of sub-messages may be deeper than the stack.
MSG_SQLITE_QUEUE_ENTRY MSG_SQLITE_DISPLAY::make_entry(const MSG_POST& root, int64_t parent_sequence_id) {
    MSG_SQLITE_QUEUE_ENTRY entry{.rows = {}, .parent_sequence_id = parent_sequence_id};
    std::vector<std::pair<const MSG_POST*, int32_t>> pending{{&root, -1}};
    while (!pending.empty()) {
        const auto [message, parent] = pending.back();
        pending.pop_back();
        const auto index = static_cast<int32_t>(entry.rows.size());
        entry.rows.push_back(make_row(*message, parent == -1 && parent_sequence_id == NO_SEQUENCE_ID, parent));
        for (const std::string& cell : entry.rows.back().cells) {
            entry.bytes += cell.size();
        }
        for (const auto& [tag, value] : entry.rows.back().tags) {
            entry.bytes += value.size();
        }
        entry.bytes += sizeof(MSG_SQLITE_ROW_CELLS);
        const auto& sub_messages = message->sub_messages();
        for (auto sub_message = sub_messages.rbegin(); sub_message != sub_messages.rend(); ++sub_message) {
            MSG_CHECK_TEXT(*sub_message != NULL, "sub_message != NULL");
            if (!msg_is_null(*sub_message)) {
                pending.emplace_back(*sub_message, index);
            }
        }
    }
    return entry;
}

// A row that is refused takes its own subtree with it.
void MSG_SQLITE_DISPLAY::write_entry(const MSG_SQLITE_QUEUE_ENTRY& entry) {
    std::vector<int64_t> sequence_ids;
    sequence_ids.reserve(entry.rows.size());
    for (const MSG_SQLITE_ROW_CELLS& row : entry.rows) {
        const int64_t parent = row.parent < 0 ? entry.parent_sequence_id : sequence_ids[row.parent];
        int64_t sequence_id = NO_SEQUENCE_ID;
        if (row.parent < 0 || parent != NO_SEQUENCE_ID) {
            const auto& cells = row.cells;
            sequence_id = write_message_and_get_sequence_id(cells[0], cells[1], cells[2], cells[3], cells[4], cells[5],
                                                            cells[6], cells[7], cells[8], cells[9]);
        }
        sequence_ids.push_back(sequence_id);
        if (sequence_id == NO_SEQUENCE_ID) {
            continue;
        }
        if (parent != NO_SEQUENCE_ID) {
            register_parent_child_relationship(parent, sequence_id);
        }
        for (const auto& [tag, value] : row.tags) {
            register_message_tag(sequence_id, tag, value);
        }
    }
}

void MSG_SQLITE_DISPLAY::write_message_tree_to_sql(const MSG_POST* msg) {
    write_message_tree_to_sql(msg, NO_SEQUENCE_ID);
}

void MSG_SQLITE_DISPLAY::write_message_tree_to_sql(const MSG_POST* msg, int64_t parent_sequence_id) {
    MSG_CHECK(msg != NULL);
    write_entry(make_entry(*msg, parent_sequence_id));
}

int64_t MSG_SQLITE_DISPLAY::write_message_and_get_sequence_id(const std::string& message_id, const std::string& time,
                                                              const std::string& source, const std::string& type,
                                                              const std::string& text, const std::string& flag,
                                                              const std::string& suppressible, const std::string& file,
                                                              const std::string& line, const std::string& location) {
    const bool written = inserter().insert(MSG_SQLITE_INSERTER::MESSAGES, {message_id, time, source, type, text, flag,
                                                                           suppressible, file, line, location});
    if (!written) {
        return NO_SEQUENCE_ID;
    }
    m_last_row_id = m_adapter->last_insert_rowid(m_database);
    return m_last_row_id;
}

void MSG_SQLITE_DISPLAY::register_parent_child_relationship(int64_t parent, int64_t child) {
    inserter().insert(MSG_SQLITE_INSERTER::HIERARCHY, {parent, child});
}

void MSG_SQLITE_DISPLAY::register_message_tag(int64_t sequence_id, const std::string& tag, const std::string& value) {
    inserter().insert(MSG_SQLITE_INSERTER::TAGS, {sequence_id, tag, value});
}

void MSG_SQLITE_DISPLAY::register_tag_type(const std::string& tag_type) {
    inserter().insert(MSG_SQLITE_INSERTER::TAG_TYPES, {tag_type});
}
