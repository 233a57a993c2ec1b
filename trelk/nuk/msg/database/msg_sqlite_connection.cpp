#include "trelk/nuk/msg/database/internal/msg_sqlite_connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "trelk/nuk/osi/osi_wait.h"
#include "trelk/nuk/thr/thr_std_mutex.h"

namespace {

constinit THR_STD_MUTEX g_connections_mutex;
constinit int g_open_connections BRENVOX_GUARDED_BY(g_connections_mutex) = 0;

// Keeps the shared lock of a writer: a statement that has read the schema and is not stepped to its end.
constexpr char HOLD[] = "SELECT count(*) FROM sqlite_master";

void count_connections(int change) {
    const THR_STD_LOCK lock(g_connections_mutex);
    g_open_connections += change;
}

void set_busy_timeout(sqlite3* database, std::chrono::milliseconds wait) {
    sqlite3_busy_timeout(database, static_cast<int>(wait.count()));
}

int open_and_configure(const char* file_name, int flags, const char* pragma, sqlite3** database) {
    const int status = sqlite3_open_v2(file_name, database, flags, nullptr);
    if (status != SQLITE_OK) {
        return status;
    }
    set_busy_timeout(*database, MSG_SQLITE_BUSY_TIMEOUT);
    return sqlite3_exec(*database, pragma, nullptr, nullptr, nullptr);
}

int open_for_writing(const char* file_name, int create, sqlite3** database) {
    // Spilling a large transaction would wait for readers at every row, not just once at the commit.
    return open_and_configure(file_name, SQLITE_OPEN_READWRITE | create, "PRAGMA cache_spill=OFF", database);
}

int open_database(const char* file_name, MSG_SQLITE_ACCESS access, sqlite3** database) {
    switch (access) {
        case MSG_SQLITE_ACCESS::READ:
            return SQLITE3_VYSTRA_WRAPPER::sqlite3_open_read_only(file_name, database);
        case MSG_SQLITE_ACCESS::UPDATE:
            return open_for_writing(file_name, 0, database);
        case MSG_SQLITE_ACCESS::CREATE:
            break;
    }
    return open_for_writing(file_name, SQLITE_OPEN_CREATE, database);
}

// Every table and view of the database, which the caller quotes: the names come from the file.
std::vector<std::pair<std::string, std::string>> schema_objects(sqlite3* database) {
    std::vector<std::pair<std::string, std::string>> objects;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database,
                           "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE "
                           "'sqlite\\_%' ESCAPE '\\'",
                           -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            objects.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                 reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
        }
    }
    const int status = sqlite3_finalize(statement);
    if (status != SQLITE_OK) {
        objects.clear();
        objects.emplace_back("", "");  // tells the caller that the list is unknown
    }
    return objects;
}

// Drops what an earlier run left, views first, so that the file holds no schema. Indexes and triggers go with their
// tables. The file keeps its pages, free for the new rows.
int drop_everything(sqlite3* database) {
    auto objects = schema_objects(database);
    if (objects.size() == 1 && objects.front().first.empty()) {
        return sqlite3_errcode(database);
    }
    std::ranges::stable_sort(objects,
                             [](const auto& a, const auto& b) { return a.first == "view" && b.first != "view"; });
    for (const auto& [type, name] : objects) {
        char* sql = sqlite3_mprintf(type == "view" ? "DROP VIEW \"%w\"" : "DROP TABLE \"%w\"", name.c_str());
        const int status = sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
        sqlite3_free(sql);
        if (status != SQLITE_OK) {
            return status;
        }
    }
    return sqlite3_exec(database, "DELETE FROM sqlite_sequence", nullptr, nullptr, nullptr) == SQLITE_OK ||
                   sqlite3_errcode(database) == SQLITE_ERROR  // there is no such table
               ? SQLITE_OK
               : sqlite3_errcode(database);
}

// For a file that holds no database at all: its bytes go, the file stays. Left alone when it has become a database
// meanwhile, as another program may have made it one.
int truncate_file(const char* file_name) {
    const int file = open(file_name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        return SQLITE_CANTOPEN;
    }
    static constexpr char HEADER[] = "SQLite format 3";
    std::array<char, sizeof HEADER> start{};
    struct stat status {};
    const bool regular = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    const bool is_database = pread(file, start.data(), start.size(), 0) == static_cast<ssize_t>(start.size()) &&
                             std::memcmp(start.data(), HEADER, sizeof HEADER) == 0;
    const bool emptied = regular && (is_database || ftruncate(file, 0) == 0);
    close(file);
    return emptied ? SQLITE_OK : SQLITE_IOERR;
}

// Runs the statement until the file is no longer busy, or the wait is over. SQLite's own busy wait would keep the
// lock that it asks for pending meanwhile, which shuts out every new reader and, for a BEGIN EXCLUSIVE, the writer
// that holds the file; between attempts here nothing is held.
int begin_when_free(sqlite3* database, const char* begin, std::chrono::milliseconds wait) {
    set_busy_timeout(database, std::chrono::milliseconds::zero());
    int status = SQLITE_BUSY;
    osi_wait_until(osi_deadline_after(wait), [&] {
        status = sqlite3_exec(database, begin, nullptr, nullptr, nullptr);
        return status != SQLITE_BUSY;
    });
    set_busy_timeout(database, MSG_SQLITE_BUSY_TIMEOUT);
    return status;
}

int begin_exclusive(sqlite3* database, std::chrono::milliseconds wait, bool keep) {
    int status = begin_when_free(database, "BEGIN EXCLUSIVE", wait);
    if (status == SQLITE_OK && sqlite3_db_readonly(database, "main") == 1) {
        status = SQLITE_READONLY;
    }
    if (status == SQLITE_OK && !keep) {
        status = drop_everything(database);
    }
    if (status != SQLITE_OK && sqlite3_get_autocommit(database) == 0) {
        sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return status;
}

// The other statements belong to their owners, who finalize them. Tells whether there was one.
bool finalize_hold(sqlite3* database) {
    bool held = false;
    for (sqlite3_stmt* statement = sqlite3_next_stmt(database, nullptr); statement != nullptr;) {
        sqlite3_stmt* next = sqlite3_next_stmt(database, statement);
        if (std::strcmp(sqlite3_sql(statement), HOLD) == 0) {
            sqlite3_finalize(statement);
            held = true;
        }
        statement = next;
    }
    return held;
}

}  // namespace

// A connection that is strictly read-only could not roll back the journal of a writer that was killed.
int SQLITE3_VYSTRA_WRAPPER::sqlite3_open_read_only(const char* file_name, sqlite3** database) {
    return open_and_configure(file_name, SQLITE_OPEN_READWRITE, "PRAGMA query_only=1", database);
}

int SQLITE3_VYSTRA_WRAPPER::sqlite3_close_even_busy(sqlite3* database) {
    return sqlite3_close_v2(database);
}

int msg_sqlite_connect(const char* file_name, MSG_SQLITE_ACCESS access, sqlite3** database) {
    count_connections(+1);
    sqlite3* opened = nullptr;
    const int status = open_database(file_name, access, &opened);
    if (status != SQLITE_OK) {
        sqlite3_close(std::exchange(opened, nullptr));
        count_connections(-1);
    }
    *database = opened;
    return status;
}

int msg_sqlite_take_over(sqlite3** database, const char* file_name, std::chrono::milliseconds wait, bool keep) {
    int status = begin_exclusive(*database, wait, keep);
    if (status == SQLITE_NOTADB && !keep) {
        msg_sqlite_disconnect(database, sqlite3_close);
        status = truncate_file(file_name);
        if (status == SQLITE_OK) {
            status = msg_sqlite_connect(file_name, MSG_SQLITE_ACCESS::CREATE, database);
        }
        if (status == SQLITE_OK) {
            status = begin_exclusive(*database, wait, keep);
        }
    }
    if (status != SQLITE_OK) {
        msg_sqlite_disconnect(database, sqlite3_close);
    }
    return status;
}

int msg_sqlite_hold_and_commit(sqlite3* database) {
    sqlite3_stmt* hold = nullptr;
    int status = sqlite3_prepare_v2(database, HOLD, -1, &hold, nullptr);
    if (status == SQLITE_OK && sqlite3_step(hold) != SQLITE_ROW) {
        status = sqlite3_errcode(database);
    }
    if (status == SQLITE_OK) {
        status = sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (status != SQLITE_OK) {
        sqlite3_finalize(hold);
        if (sqlite3_get_autocommit(database) == 0) {
            sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    return status;  // the statement, once held, is finalized with the connection
}

int msg_sqlite_renew_hold(sqlite3* database) {
    if (!finalize_hold(database)) {
        return SQLITE_OK;
    }
    const int status = sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    return status == SQLITE_OK ? msg_sqlite_hold_and_commit(database) : status;
}

// The display's hold is a shared lock, and SQLite does not wait for another writer's lock on behalf of a connection
// that holds one, since two such connections could wait for each other; so the wait is ours.
int msg_sqlite_begin_writing(sqlite3* database) {
    return begin_when_free(database, "BEGIN IMMEDIATE", MSG_SQLITE_BUSY_TIMEOUT);
}

int msg_sqlite_disconnect(sqlite3** database, int (*close)(sqlite3*)) {
    if (*database == nullptr) {
        return SQLITE_OK;
    }
    finalize_hold(*database);
    const int status = close(*database);
    if (status == SQLITE_OK) {
        *database = nullptr;
        count_connections(-1);
    }
    return status;
}

void msg_sqlite_initialize() {
    sqlite3_initialize();
}

void msg_sqlite_shutdown() {
    const THR_STD_LOCK lock(g_connections_mutex);
    if (g_open_connections == 0) {
        sqlite3_shutdown();
    }
}
