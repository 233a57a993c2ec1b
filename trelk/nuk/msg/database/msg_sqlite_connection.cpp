#include "trelk/nuk/msg/database/internal/msg_sqlite_connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "trelk/nuk/thr/thr_std_mutex.h"

namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;

constinit THR_STD_MUTEX g_connections_mutex;
constinit int g_open_connections BRENVOX_GUARDED_BY(g_connections_mutex) = 0;

void count_connections(int change) {
    const THR_STD_LOCK lock(g_connections_mutex);
    g_open_connections += change;
}

int open_and_configure(const char* file_name, int flags, const char* pragma, sqlite3** database) {
    const int status = sqlite3_open_v2(file_name, database, flags, nullptr);
    if (status != SQLITE_OK) {
        return status;
    }
    sqlite3_busy_timeout(*database, BUSY_TIMEOUT_MS);
    return sqlite3_exec(*database, pragma, nullptr, nullptr, nullptr);
}

int open_for_writing(const char* file_name, int create, sqlite3** database) {
    // Spilling a large transaction would wait for readers at every row, not just once at the commit.
    return open_and_configure(file_name, SQLITE_OPEN_READWRITE | create, "PRAGMA cache_spill=OFF", database);
}

// Drops every table of the database, in one transaction that waits for readers as any write does.
int empty_database(sqlite3* database) {
    sqlite3_db_config(database, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
    const int status = sqlite3_exec(database, "VACUUM", nullptr, nullptr, nullptr);
    sqlite3_db_config(database, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
    return status;
}

// For a file that holds no database at all: its bytes go, the file stays.
int truncate_file(const char* file_name) {
    const int file = open(file_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        return SQLITE_CANTOPEN;
    }
    struct stat status {};
    const bool emptied = fstat(file, &status) == 0 && S_ISREG(status.st_mode) && ftruncate(file, 0) == 0;
    close(file);
    return emptied ? SQLITE_OK : SQLITE_IOERR;
}

// A new database starts empty. The file itself is kept, so that its links, its other names, its mode and its owner
// stay as they were.
int open_afresh(const char* file_name, sqlite3** database) {
    int status = open_for_writing(file_name, SQLITE_OPEN_CREATE, database);
    if (status == SQLITE_OK) {
        status = empty_database(*database);
    }
    if (status != SQLITE_NOTADB) {
        return status;
    }
    sqlite3_close(std::exchange(*database, nullptr));
    status = truncate_file(file_name);
    return status == SQLITE_OK ? open_for_writing(file_name, SQLITE_OPEN_CREATE, database) : status;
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
    return open_afresh(file_name, database);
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

int msg_sqlite_disconnect(sqlite3** database, int (*close)(sqlite3*)) {
    if (*database == nullptr) {
        return SQLITE_OK;
    }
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
