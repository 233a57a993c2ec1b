// How the display turns message trees into rows.
#include <sqlite3.h>

#include <iterator>

#include "trelk/nuk/gen/time/gen_time_text.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_inserter.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_schema.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/internal/msg_text_location.h"

namespace {

constexpr int64_t MILLISECONDS_PER_SECOND = 1000;

struct PLACE_CELLS {
    std::string file;
    std::string line;
};

std::string id_cell(const MSG_POST& message) {
    return message.has_id() ? std::to_string(message.get_id()) : "NULL";
}

const char* suppressible_cell(const MSG_POST& message, bool is_top_level) {
    if (!message.suppressible()) {
        return "0";
    }
    return is_top_level && message.get_suppress() && message.get_suppress_type() != MSG_SUPPRESS_NEWLY ? "2" : "1";
}

PLACE_CELLS place_cells(const MSG_POST& message) {
    for (const MSG_LOCATION* location : message.locations()) {
        if (const MSG_TEXT_LOCATION_SCHEMA* place = msg_text_schema_of(*location)) {
            return {place->get_source().get_string(), std::to_string(place->get_line())};
        }
    }
    return {};
}

const char* tag_name(MSG_TAG_TYPE tag) {
    using MSG_SQLITE_SCHEMA::TAG_NAMES;
    return static_cast<size_t>(tag) < std::size(TAG_NAMES) ? TAG_NAMES[tag] : "";
}

}  // namespace

bool MSG_SQLITE_DISPLAY::execute(const char* sql) {
    MSG_SQLITE_STATEMENT statement(m_database, sql, this, m_adapter.get());
    return statement.prepare() && statement.step();
}

bool MSG_SQLITE_DISPLAY::start_transaction() {
    m_inserter.reset();
    m_last_row_id = 0;
    return execute("BEGIN TRANSACTION;");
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

// Most messages share their second with the one before.
const std::string& MSG_SQLITE_DISPLAY::time_cell(const MSG_POST& message) {
    const int64_t seconds = message.get_timestamp() / MILLISECONDS_PER_SECOND;
    if (seconds != m_last_seconds) {
        m_last_seconds = seconds;
        m_last_time_cell = seconds != 0 ? gen_get_iso_style_date_and_time(seconds) : std::string();
    }
    return m_last_time_cell;
}

void MSG_SQLITE_DISPLAY::write_message_tree_to_sql(const MSG_POST* msg) {
    write_message_tree_to_sql(msg, NO_SEQUENCE_ID);
}

void MSG_SQLITE_DISPLAY::write_message_tree_to_sql(const MSG_POST* msg, int64_t parent_sequence_id) {
    MSG_CHECK(msg != NULL);
    const bool is_top_level = parent_sequence_id == NO_SEQUENCE_ID;
    const PLACE_CELLS place = place_cells(*msg);
    // The row is inserted before the sub-messages come, so one buffer serves them all.
    msg->to_tcl_string(m_row_form);
    const int64_t sequence_id = write_message_and_get_sequence_id(
        id_cell(*msg), time_cell(*msg), msg->get_source(), msg->get_type_string(), msg->get_msg_text(),
        msg->get_flag() ? "1" : "0", suppressible_cell(*msg, is_top_level), place.file, place.line, m_row_form);
    if (sequence_id == NO_SEQUENCE_ID) {
        return;
    }

    if (!is_top_level) {
        register_parent_child_relationship(parent_sequence_id, sequence_id);
    }
    for (const auto& [tag, value] : msg->get_tags()) {
        register_message_tag(sequence_id, tag_name(tag), value);
    }
    for (const MSG_POST* sub_message : msg->sub_messages()) {
        MSG_CHECK(sub_message != NULL);
        write_message_tree_to_sql(sub_message, sequence_id);
    }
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
