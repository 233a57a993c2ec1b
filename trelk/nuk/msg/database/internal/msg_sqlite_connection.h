// Opening and closing connections, and SQLite's own start and end. Thread-safe.
#pragma once

struct sqlite3;

// The two calls that the message database needs beyond SQLite's own. Both return its result code.
namespace SQLITE3_VYSTRA_WRAPPER {

// Opens an existing database and refuses every change to it. A failure may give a handle too.
int sqlite3_open_read_only(const char* file_name, sqlite3** database);

// Closes the connection as soon as its last statement is finalized.
int sqlite3_close_even_busy(sqlite3* database);

}  // namespace SQLITE3_VYSTRA_WRAPPER

// CREATE makes the file, or empties the database that it holds.
enum class MSG_SQLITE_ACCESS { READ, UPDATE, CREATE };

// Opens a connection that waits for locks and keeps msg_sqlite_shutdown from acting. *database is null after a failure.
int msg_sqlite_connect(const char* file_name, MSG_SQLITE_ACCESS access, sqlite3** database);

// Closes such a connection with the given function and, on success, sets *database to null.
int msg_sqlite_disconnect(sqlite3** database, int (*close)(sqlite3*));

void msg_sqlite_initialize();

// Does nothing while a connection is open.
void msg_sqlite_shutdown();
