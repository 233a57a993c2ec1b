// Opening and closing connections, taking a database file for a writer, and SQLite's own start and end. Thread-safe.
#pragma once

#include <chrono>

struct sqlite3;

// The two calls that the message database needs beyond SQLite's own. Both return its result code.
namespace SQLITE3_VYSTRA_WRAPPER {

// Opens an existing database and refuses every change to it. A failure may give a handle too.
int sqlite3_open_read_only(const char* file_name, sqlite3** database);

// Closes the connection as soon as its last statement is finalized.
int sqlite3_close_even_busy(sqlite3* database);

}  // namespace SQLITE3_VYSTRA_WRAPPER

// CREATE makes the file where it is missing; it does not touch what the file holds (see msg_sqlite_take_over).
enum class MSG_SQLITE_ACCESS { READ, UPDATE, CREATE };

// How long a connection waits for a lock that another one holds.
inline constexpr std::chrono::milliseconds MSG_SQLITE_BUSY_TIMEOUT(5000);

// Opens a connection that waits for locks and keeps msg_sqlite_shutdown from acting. *database is null after a failure.
int msg_sqlite_connect(const char* file_name, MSG_SQLITE_ACCESS access, sqlite3** database);

// Makes the file that a connection of CREATE has opened the writer's own, for as long as the connection lasts.
//
// A writer holds SQLite's shared lock on its file all along, through a statement that it keeps open: the lock lies on
// the file, so that every name and hard link of it shares it, it dies with its process, and readers go on reading
// while no other connection can commit a change. Taking the file therefore needs SQLite's exclusive lock, which is
// waited for up to `wait`, as readers and a run that is ending let go. Under it the database of an earlier run is
// emptied, unless `keep` says that the file is the caller's own already, and the transaction stays open for the
// caller's schema: msg_sqlite_hold_and_commit ends it. SQLITE_BUSY
// means that another writer holds the file, SQLITE_READONLY that this process may not change it; after a failure no
// transaction is open. A file that holds no database at all is emptied first.
int msg_sqlite_take_over(sqlite3** database, const char* file_name, std::chrono::milliseconds wait, bool keep);

// Commits the transaction of msg_sqlite_take_over and keeps the file's shared lock from then on. Rolls back and
// returns SQLite's result code after a failure.
int msg_sqlite_hold_and_commit(sqlite3* database);

// Lets go of the shared lock and takes it again at once, under SQLite's write lock so that no other writer can take
// the file meanwhile. After a failed commit SQLite starts afresh only once the connection holds no lock at all.
// Does nothing for a connection that holds no file; a failure leaves it holding none.
int msg_sqlite_renew_hold(sqlite3* database);

// Starts a transaction that writes, waiting for the lock up to MSG_SQLITE_BUSY_TIMEOUT. SQLite itself never waits in a
// connection that keeps a statement open, as a writer's does, lest two connections wait for each other; here the
// other side is a newcomer that gives up within its own wait.
int msg_sqlite_begin_writing(sqlite3* database);

// Closes such a connection with the given function and, on success, sets *database to null. The statement that holds
// a writer's file is finalized first; the caller's own must be finalized already.
int msg_sqlite_disconnect(sqlite3** database, int (*close)(sqlite3*));

void msg_sqlite_initialize();

// Does nothing while a connection is open.
void msg_sqlite_shutdown();
