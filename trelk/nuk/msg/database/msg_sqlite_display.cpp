// The display's life, its connection and its debug output.
#include "trelk/nuk/msg/database/msg_sqlite_display.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "trelk/h/gen_format_guard.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_connection.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_inserter.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_registry.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_schema.h"
#include "trelk/nuk/msg/debug/msg_d.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_schema.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/thr/thr_process.h"

namespace {

constexpr char DEFAULT_DATABASE_FILE[] = "d:/tmp/my_test_message_set.db";
constexpr char ALREADY_LOADED[] = "Database is already loaded.";
constexpr char CREATION_FAILED[] = "Database creation failed! Status: %s";
// How long a display waits for the file that its name leads to before it writes a file of its own: long enough for a
// reader of the file to finish. It holds no lock of the file meanwhile.
constexpr std::chrono::milliseconds TAKE_OVER_WAIT(2000);
constexpr int OWN_FILE_ATTEMPTS = 100;

// Where the links of the name end: the file that SQLite opens, so that a link stays a link.
std::string end_of_links(const std::string& file) {
    const std::string end = osi_end_of_links(osi_native_path(file));
    return end.empty() ? file : osi_text_from_native(end);
}

std::string directory_of(const std::string& file) {
    const size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

// "top.4711.zmsgdb" for "top.zmsgdb", "top.4711-2.zmsgdb" for a second attempt, beside the name or in the directory
// given.
std::string own_file_name(const std::string& wanted, const std::string& directory, int attempt) {
    const size_t name_start = wanted.find_last_of('/') + 1;  // 0 without a directory
    const size_t dot = wanted.rfind('.');
    const size_t stem_end = dot != std::string::npos && dot > name_start ? dot : wanted.size();
    std::string name = directory.empty() ? wanted.substr(0, stem_end)
                                         : directory + '/' + wanted.substr(name_start, stem_end - name_start);
    name += '.' + std::to_string(thr_getpid()) + (attempt > 0 ? '-' + std::to_string(attempt + 1) : "");
    return name + wanted.substr(stem_end);
}

// For a run whose report lies in a directory that it may not write.
std::string temporary_directory() {
    std::error_code failed;
    const std::filesystem::path directory = std::filesystem::temp_directory_path(failed);
    return failed ? "/tmp" : directory.string();
}

}  // namespace

const char* const MSG_SQLITE_DISPLAY::MSG_IN_MEMORY_DATABASE_FILE_NAME = ":memory:";
const char* const MSG_SQLITE_DISPLAY::MSG_BRENVOX_GUI_DATABASE_FILE_NAME = "messages.sdb";

MSG_SQLITE_DISPLAY::MSG_SQLITE_DISPLAY()
    : m_debug_mode(cfg_is_on("msg_enable_sql_debug_messages")),
      m_database_file(DEFAULT_DATABASE_FILE),
      m_given_file(DEFAULT_DATABASE_FILE),
      m_adapter(std::make_unique<MSG_SQLITE_ADAPTER_IMPLEMENTATION>()),
      m_owner(thr_getpid()) {
    m_adapter->set_display(this);
    msg_sqlite_register_display(this);
}

MSG_SQLITE_DISPLAY::~MSG_SQLITE_DISPLAY() {
    msg_sqlite_unregister_display(this);
    msg_sqlite_forget_files(this);
    if (is_forked_copy()) {
        return;  // the parent's connection and queue, which only the parent may use
    }
    tell_queue_flush_thread_to_stop();
    join_queue_flush_thread();
    MSG_SQLITE_DISPLAY::flush_message_queue();
    // A report that is destroyed, or given another file, says what its database did not get.
    tell_what_was_not_stored(true);
    const THR_SCOPED_MUTEX lock(m_writer_mutex);
    close_database_connection();
    // That keeps an in-memory database open, which nothing could reach once the display is gone.
    msg_sqlite_disconnect(&m_database, sqlite3_close);
}

void MSG_SQLITE_DISPLAY::set_database_file(const char* file_name) {
    MSG_CHECK(file_name != NULL);
    {
        const THR_SCOPED_MUTEX lock(m_queue_mutex);
        m_database_file = file_name;
        m_given_file = file_name;
    }
    msg_sqlite_note_files(this, file_name, file_name);
}

std::string MSG_SQLITE_DISPLAY::get_database_file_name() {
    const THR_SCOPED_MUTEX lock(m_queue_mutex);
    return m_database_file;
}

std::string MSG_SQLITE_DISPLAY::get_given_database_file_name() {
    const THR_SCOPED_MUTEX lock(m_queue_mutex);
    return m_given_file;
}

bool MSG_SQLITE_DISPLAY::is_forked_copy() const {
    return thr_getpid() != m_owner;
}

bool MSG_SQLITE_DISPLAY::is_in_memory() {
    return get_database_file_name() == MSG_IN_MEMORY_DATABASE_FILE_NAME;
}

// One transaction takes the file and makes the tables: readers find all the tables or none, and a failure leaves the
// next flush a fresh start.
bool MSG_SQLITE_DISPLAY::initialize_database_and_tables() {
    const THR_SCOPED_MUTEX lock(m_writer_mutex);
    const bool was_open = m_database != nullptr;
    if (!create_database()) {
        return false;
    }
    if (was_open || is_in_memory()) {
        if (start_transaction()) {
            const bool created = create_tables();
            if (end_transaction() && created) {
                return true;
            }
        }
        if (!was_open) {
            close_database_connection();
        }
        return false;
    }
    // create_database left the transaction of the take-over open.
    const bool created = m_retaken || (create_tables() && !inserter().is_spoiled());
    m_inserter.reset();
    const int status = created ? msg_sqlite_hold_and_commit(m_database) : SQLITE_ABORT;
    if (status == SQLITE_OK) {
        m_taken_file = get_database_file_name();
        return true;
    }
    print_debug_output_with_argument(CREATION_FAILED, msg_sqlite_status_string(status));
    close_database_connection();
    return false;
}

// Opens the file and takes it, leaving the transaction of the take-over open: see the class comment.
bool MSG_SQLITE_DISPLAY::create_database() {
    if (m_database != nullptr) {
        print_debug_output(ALREADY_LOADED);
        return true;
    }
    const std::string file = get_database_file_name();
    if (is_in_memory()) {
        const int status = msg_sqlite_connect(file.c_str(), MSG_SQLITE_ACCESS::CREATE, &m_database);
        if (status != SQLITE_OK) {
            print_debug_output_with_argument(CREATION_FAILED, msg_sqlite_status_string(status));
        }
        return status == SQLITE_OK;
    }
    if (!may_hold_database(file)) {
        return false;
    }
    const int status = take_file(file, TAKE_OVER_WAIT);
    if (status == SQLITE_OK) {
        return true;
    }
    if (status == SQLITE_BUSY) {
        return take_own_file(file, "", nullptr);
    }
    // Only a file that is already there can refuse to be emptied: its rows are an earlier run's, and nobody must take
    // them for this one's. A missing directory, by contrast, may yet be made, and is told of at the stop.
    if (status == SQLITE_READONLY) {
        const std::string end = end_of_links(file);
        const bool file_is_read_only = access(end.c_str(), W_OK) != 0;
        const bool directory_is_read_only = access(directory_of(end).c_str(), W_OK) != 0;
        return take_own_file(file, directory_is_read_only ? temporary_directory() : "",
                             file_is_read_only ? "the file is read-only" : "its directory is read-only");
    }
    print_debug_output_with_argument(CREATION_FAILED, msg_sqlite_status_string(status));
    print_debug_output_with_argument("Database file was : %s", file.c_str());
    return false;
}

// Takes the file that the name's links lead to; a file that this display had taken before keeps its rows.
int MSG_SQLITE_DISPLAY::take_file(const std::string& file, std::chrono::milliseconds wait) {
    const std::string end = end_of_links(file);
    m_retaken = file == m_taken_file;
    int status = msg_sqlite_connect(end.c_str(), MSG_SQLITE_ACCESS::CREATE, &m_database);
    if (status == SQLITE_OK) {
        status = msg_sqlite_take_over(&m_database, end.c_str(), wait, m_retaken);
    }
    return status;
}

// A file of this run's own, beside the name wanted or in the directory given, which the console is told of. Another
// display of this process may have taken one of the names already.
bool MSG_SQLITE_DISPLAY::take_own_file(const std::string& wanted, const std::string& directory, const char* reason) {
    for (int attempt = 0; attempt < OWN_FILE_ATTEMPTS; ++attempt) {
        const std::string own = own_file_name(wanted, directory, attempt);
        const int status = take_file(own, std::chrono::milliseconds::zero());
        if (status == SQLITE_BUSY) {
            continue;
        }
        if (status != SQLITE_OK) {
            print_debug_output_with_argument(CREATION_FAILED, msg_sqlite_status_string(status));
            print_debug_output_with_argument("Database file was : %s", own.c_str());
            return false;
        }
        {
            const THR_SCOPED_MUTEX lock(m_queue_mutex);
            m_database_file = own;
        }
        msg_sqlite_note_files(this, get_given_database_file_name(), own);
        tell_once(reason == nullptr
                      ? gen_format_guard("The message database %s is in use by another program; the messages of "
                                         "this one go to %s.",
                                         wanted.c_str(), own.c_str())
                      : gen_format_guard("The message database %s cannot be written (%s), and what it holds is from "
                                         "an earlier run; the messages of this run go to %s.",
                                         wanted.c_str(), reason, own.c_str()));
        return true;
    }
    print_debug_output_with_argument("No free name for the database beside %s", wanted.c_str());
    return false;
}

// A pipe, a terminal or a device cannot hold a database. Nor can the file behind a standard stream of this process
// (/dev/stdout, say), which the database would overwrite, and whose lines would overwrite the database.
bool MSG_SQLITE_DISPLAY::may_hold_database(const std::string& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) {
        return true;  // a missing file is made, and another failure shows when SQLite opens it
    }
    const bool is_stream = std::ranges::any_of(std::array{STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}, [&](int stream) {
        struct stat open_file {};
        return fstat(stream, &open_file) == 0 && open_file.st_dev == status.st_dev && open_file.st_ino == status.st_ino;
    });
    if (S_ISREG(status.st_mode) && !is_stream) {
        return true;
    }
    const char* what = is_stream ? "a standard stream" : "not a regular file";
    print_debug_output_with_argument(CREATION_FAILED, what);
    print_debug_output_with_argument("Database file was : %s", file.c_str());
    tell_once(gen_format_guard("The message database %s is %s; messages are not stored in it.", file.c_str(), what));
    return false;
}

bool MSG_SQLITE_DISPLAY::create_tables() {
    for (const MSG_SQLITE_SCHEMA::TABLE& table : MSG_SQLITE_SCHEMA::TABLES) {
        MSG_SQLITE_STATEMENT statement(m_database, table.definition, this, m_adapter.get());
        if (!statement.prepare()) {
            print_debug_output_with_argument("MSG_SQLITE_DISPLAY::create_tables prepare failed %s",
                                             table.failure_suffix);
        }
        if (!statement.step()) {
            print_debug_output_with_argument("MSG_SQLITE_DISPLAY::create_tables step failed %s", table.failure_suffix);
        }
    }
    for (const char* name : MSG_SQLITE_SCHEMA::TAG_NAMES) {
        register_tag_type(name);
    }
    return true;
}

// Shown as a warning of the console, not queued: it is about the queue itself.
void MSG_SQLITE_DISPLAY::tell_once(const std::string& text) {
    if (!m_told.exchange(true)) {
        MSG_W warning;
        warning.set_msg_text(text.c_str());
        MSG_DISPLAY::post_display(&warning, 0);
    }
}

int MSG_SQLITE_DISPLAY::open_database_connection() {
    if (is_in_memory()) {
        return SQLITE_OK;
    }
    close_database_connection();
    const int status = msg_sqlite_connect(get_database_file_name().c_str(), MSG_SQLITE_ACCESS::UPDATE, &m_database);
    if (status != SQLITE_OK) {
        print_debug_output_with_argument(CREATION_FAILED, msg_sqlite_status_string(status));
    }
    return status;
}

int MSG_SQLITE_DISPLAY::set_up_read_only_database_connection() {
    const THR_SCOPED_MUTEX lock(m_writer_mutex);
    if (m_database != nullptr) {
        print_debug_output(ALREADY_LOADED);
        return SQLITE_OK;
    }
    const int status = msg_sqlite_connect(get_database_file_name().c_str(), MSG_SQLITE_ACCESS::READ, &m_database);
    if (status != SQLITE_OK) {
        print_debug_output_with_argument("Opening database failed! Status: %s", msg_sqlite_status_string(status));
    }
    return status;
}

int MSG_SQLITE_DISPLAY::close_database_connection() {
    m_inserter.reset();
    if (is_in_memory()) {
        return SQLITE_OK;
    }
    return msg_sqlite_disconnect(&m_database, sqlite3_close);
}

MSG_POST_TYPE MSG_SQLITE_DISPLAY::get_type_from_string(const std::string& type_name) {
    int type = MSG_TYPE_ERROR;
    while (type != MSG_TYPE_INVALID && type_name != msg_get_type_string(static_cast<MSG_POST_TYPE>(type))) {
        ++type;
    }
    return static_cast<MSG_POST_TYPE>(type);
}

bool MSG_SQLITE_DISPLAY::has_gen_loc_obj_type(MSG_GEN_LOCATION_SCHEMA* schema, MSG_GEN_LOC_OBJ::OBJ_TYPES type) {
    MSG_CHECK_TEXT(schema != nullptr, "no gen parameter");
    return std::any_of(schema->get_objects_begin(), schema->get_objects_end(),
                       [type](const auto& object) { return object != nullptr && object->get_type() == type; });
}

int MSG_SQLITE_DISPLAY::get_last_sequence_id() {
    return m_last_sequence_id;
}

bool MSG_SQLITE_DISPLAY::debug_mode_is_on() {
    return m_debug_mode;
}

void MSG_SQLITE_DISPLAY::print_debug_output(const char* text) {
    if (debug_mode_is_on()) {
        MSG_D message;
        message.set_msg_text(gen_format_guard("MSG (SQLite): %s", text).c_str());
        MSG_DISPLAY::post_display(&message, 0);
    }
}

void MSG_SQLITE_DISPLAY::print_debug_output_with_argument(const char* format, const char* argument) {
    print_debug_output(gen_format_guard(format, argument).c_str());
}

void MSG_SQLITE_DISPLAY::pretty_print_table(MSG_SQLITE_ROWS& rows) {
    if (!debug_mode_is_on()) {
        return;
    }
    for (const MSG_SQLITE_ROW& row : rows) {
        std::string line = "|";
        for (const std::string& cell : row) {
            line += cell + '|';
        }
        print_debug_output(line.c_str());
    }
}
