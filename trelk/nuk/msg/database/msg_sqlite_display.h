// The message database: an SQLite file that holds every message tree of a report.
#pragma once

#include <sys/types.h>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "trelk/nuk/msg/database/msg_sqlite_statement.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_obj.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/msg_export.h"
#include "trelk/nuk/thr/thr_event.h"
#include "trelk/nuk/thr/thr_mutex.h"
#include "trelk/nuk/thr/thr_thread.h"

class MSG_GEN_LOCATION_SCHEMA;
class MSG_REPORT;
class MSG_SQLITE_INSERTER;

// Only a report can make one, and so only a report can pause a database writer.
class MSG_SQLITE_ACQUIRE_DB_WRITE_LOCK_KEY {
    friend class MSG_REPORT;
    explicit MSG_SQLITE_ACQUIRE_DB_WRITE_LOCK_KEY() = default;
};

// The cells of one messages row, with the tags that hang on it. Made when the tree is posted, so that the writer
// only binds them.
struct MSG_SQLITE_ROW_CELLS {
    // message_id, time, source, type, text, flag, suppressible, file, line and location, in the table's order.
    std::array<std::string, 10> cells;
    std::vector<std::pair<const char*, std::string>> tags;  // name and value, by MSG_TAG_TYPE
    int32_t parent;                                         // the index of the parent's row, or -1 for the root
};

// A message tree that waits to be written: its rows, parents first.
struct MSG_SQLITE_QUEUE_ENTRY {
    std::vector<MSG_SQLITE_ROW_CELLS> rows;
    int64_t parent_sequence_id;  // of the root; -1 for a top-level message
    size_t bytes = 0;            // of the cells, about what the entry takes in memory
};

// A display that stores messages instead of showing them. Posting makes the cells of the tree's rows and queues them,
// so that later changes to the message do not reach the database; a thread writes the queue every 250 ms, or as soon
// as 1000 trees or 4 MiB wait, in one transaction, which goes on with the next batch while posters keep the queue full
// (for up to 250 ms, 30000 trees or 64 MiB). The queue holds at most 10000 trees and 64 MiB (and always one tree):
// beyond that a poster waits for the writer.
//
// The first write takes the file that the name's links lead to, and holds it until the display closes it: through
// SQLite's own shared lock, which every name and hard link of the file shares, which readers do not mind and which
// no other writer gets past. Taking it waits up to two seconds for SQLite's exclusive lock, as readers and a run that
// is ending let go, and empties the database of an earlier run in the file itself, so that the file keeps its names,
// mode and owner. While another display, of this or another program, holds the file, this one writes a file of its
// own beside the name it was given, named after its process ("top.4711.zmsgdb"), and says so once on the console;
// so it does where an earlier run left a file that this one may not write, in the temporary directory when the
// directory may not be written either. A name that leads to no regular file, or to a standard stream of the process,
// is refused and said so once.
//
// What cannot be written, because the file is locked or the disk full, stays queued for the next pass, and the
// failures show only as debug output, under the INI switch msg_enable_sql_debug_messages. After ten seconds of
// failures a full queue takes no more trees, and the display says on the console that messages were not stored; at
// its stop and at its end it tells how many were not stored in all.
//
// A normal exit writes what was posted before it began, even while other threads go on posting. Any thread may post
// and flush. A forked child writes nothing of the queue that it inherited. A derived class calls stop_and_flush in
// its own destructor.
class MSG_EXPORT MSG_SQLITE_DISPLAY : public MSG_DISPLAY {
public:
    // Names a database without a file, whose connection is never closed.
    static const char* const MSG_IN_MEMORY_DATABASE_FILE_NAME;
    // The file name that message views use.
    static const char* const MSG_BRENVOX_GUI_DATABASE_FILE_NAME;

    // Opens nothing yet.
    MSG_SQLITE_DISPLAY();
    // Ends the writer thread, writes what is left and closes the database.
    ~MSG_SQLITE_DISPLAY() override;
    MSG_SQLITE_DISPLAY(const MSG_SQLITE_DISPLAY&) = delete;
    MSG_SQLITE_DISPLAY& operator=(const MSG_SQLITE_DISPLAY&) = delete;

    // ---- The file ----

    // A connection that is already open stays in use.
    virtual void set_database_file(const char* file_name);
    // The file that is written: the name given, or the display's own file where it had to write one.
    virtual std::string get_database_file_name();
    // The name given by set_database_file.
    std::string get_given_database_file_name();
    // Creates the database now instead of at the first write.
    virtual bool initialize_database_and_tables();
    // Opens an existing file for the two readers below. Returns SQLite's result code, 0 for success.
    virtual int set_up_read_only_database_connection();

    // ---- Writing ----

    // Queues the rows of the whole tree; the depth is ignored.
    void post_display(MSG_POST* msg, unsigned depth) override;
    virtual void enqueue_message_tree_for_writing(const MSG_POST* msg);
    // Queues a bare message below the row with the given sequence id, or at the top level for -1.
    virtual void enqueue_message_for_writing(int64_t message_id, int64_t parent_sequence_id,
                                             const std::string& type_name, const std::string& text);
    // Writes the queue on the calling thread.
    virtual void flush_message_queue();
    // Stops the writer thread for good, waiting for it at most 20 seconds, and writes what was queued before the call.
    // Later messages wait for the next flush or the destructor, except those that find the queue full: their poster
    // writes the queue itself.
    void stop_and_flush();
    // Nothing is written while another thread holds this lock; posting goes on.
    [[nodiscard]] std::unique_lock<THR_MUTEX_OBJ> lock_db_writer(MSG_SQLITE_ACQUIRE_DB_WRITE_LOCK_KEY key);
    // The writer thread's function.
    static void* queue_flush_loop(void* display);

    // ---- Reading. A reader that fails leaves the rows as they were ----

    // These two need an open connection, and wait while the writer thread flushes.
    // Sequence id, parent's sequence id, message id, type and text of the messages whose sequence id lies between the
    // bounds, both included. An upper bound of -1 means none.
    virtual void poll_messages(MSG_SQLITE_ROWS& rows, int lower, int upper);
    // For each top-level message one cell: the Tcl form of its tree.
    virtual void all_messages_in_tcl(MSG_SQLITE_ROWS& rows);

    // The same cells from any file: all of them, or those of errors and critical warnings. A locked file is waited
    // for up to five seconds. Both return SQLite's result code, 0 for success.
    static int get_all_messages_from_db_file(const std::string& file, MSG_SQLITE_ROWS& rows);
    static int get_cw_and_error_messages_from_db_file(const std::string& file, MSG_SQLITE_ROWS& rows);

    // The type behind a name of the type column, or MSG_TYPE_INVALID. Letter case counts.
    MSG_POST_TYPE get_type_from_string(const std::string& type_name);

    // Shows the text as an ordinary display would, in debug mode only.
    virtual void print_debug_output(const char* text);

protected:
    // The writing operations expect the writer lock to be held, and the analysis checks that they get it.
    static constexpr int64_t NO_SEQUENCE_ID = -1;

    virtual bool create_database() BRENVOX_REQUIRES(m_writer_mutex);
    virtual bool create_tables() BRENVOX_REQUIRES(m_writer_mutex);
    int open_database_connection() BRENVOX_REQUIRES(m_writer_mutex);
    int close_database_connection() BRENVOX_REQUIRES(m_writer_mutex);

    virtual bool start_transaction() BRENVOX_REQUIRES(m_writer_mutex);
    // Commits; rolls back and returns false when that fails or a row was lost to a passing failure.
    virtual bool end_transaction() BRENVOX_REQUIRES(m_writer_mutex);

    virtual void write_message_tree_to_sql(const MSG_POST* msg, int64_t parent_sequence_id)
        BRENVOX_REQUIRES(m_writer_mutex);
    virtual void write_message_tree_to_sql(const MSG_POST* msg) BRENVOX_REQUIRES(m_writer_mutex);
    // Returns NO_SEQUENCE_ID when the row was not written.
    virtual int64_t write_message_and_get_sequence_id(const std::string& message_id, const std::string& time,
                                                      const std::string& source, const std::string& type,
                                                      const std::string& text, const std::string& flag,
                                                      const std::string& suppressible, const std::string& file,
                                                      const std::string& line, const std::string& location)
        BRENVOX_REQUIRES(m_writer_mutex);
    virtual void register_parent_child_relationship(int64_t parent, int64_t child) BRENVOX_REQUIRES(m_writer_mutex);
    virtual void register_message_tag(int64_t sequence_id, const std::string& tag, const std::string& value)
        BRENVOX_REQUIRES(m_writer_mutex);
    virtual void register_tag_type(const std::string& tag_type) BRENVOX_REQUIRES(m_writer_mutex);
    // Always 0: the display keeps no count of its rows.
    virtual int get_last_sequence_id();

    virtual void start_queue_flush_thread_if_necessary();
    void tell_queue_flush_thread_to_stop();
    void wait_for_queue_flush_thread_to_stop();

    virtual bool debug_mode_is_on();
    virtual void print_debug_output_with_argument(const char* format, const char* argument);
    void pretty_print_table(MSG_SQLITE_ROWS& rows);

    bool has_gen_loc_obj_type(MSG_GEN_LOCATION_SCHEMA* schema, MSG_GEN_LOC_OBJ::OBJ_TYPES type);

private:
    using QUEUE = std::deque<MSG_SQLITE_QUEUE_ENTRY>;

    // The end of the process calls finish on each display: after a last flush it closes the file and writes no more.
    friend void msg_sqlite_finish_all_displays();
    void finish();

    static constexpr size_t WRITE_BATCH = 1000;
    static constexpr size_t WRITE_BATCH_BYTES = size_t{4} << 20;
    static constexpr size_t QUEUE_CAPACITY = 10 * WRITE_BATCH;
    static constexpr size_t QUEUE_BYTES = size_t{64} << 20;
    static constexpr size_t TRANSACTION_LIMIT = 3 * QUEUE_CAPACITY;
    static constexpr size_t TRANSACTION_BYTES = QUEUE_BYTES;

    void enqueue(MSG_SQLITE_QUEUE_ENTRY entry);
    static MSG_SQLITE_QUEUE_ENTRY make_entry(const MSG_POST& root, int64_t parent_sequence_id);
    void write_entry(const MSG_SQLITE_QUEUE_ENTRY& entry) BRENVOX_REQUIRES(m_writer_mutex);
    void flush_entries(uint64_t end);
    QUEUE take_batch(uint64_t end);
    size_t queued_before(uint64_t end);
    void put_back(QUEUE entries);
    bool begin_writing() BRENVOX_REQUIRES(m_writer_mutex);
    bool has_room_for(const MSG_SQLITE_QUEUE_ENTRY& entry) BRENVOX_REQUIRES(m_queue_mutex);
    bool queue_is_full();
    void join_queue_flush_thread();
    bool is_forked_copy() const;
    int take_file(const std::string& file, std::chrono::milliseconds wait) BRENVOX_REQUIRES(m_writer_mutex);
    bool take_own_file(const std::string& wanted, const std::string& directory, const char* reason)
        BRENVOX_REQUIRES(m_writer_mutex);
    bool may_hold_database(const std::string& file);
    void tell_what_was_not_stored(bool at_stop);
    void tell_once(const std::string& text);
    bool execute(const char* sql) BRENVOX_REQUIRES(m_writer_mutex);
    MSG_SQLITE_INSERTER& inserter() BRENVOX_REQUIRES(m_writer_mutex);
    bool is_in_memory();

    const int32_t m_flush_period_ms = 250;
    const int32_t m_last_sequence_id = 0;
    const bool m_debug_mode;

    THR_MUTEX_OBJ m_queue_mutex BRENVOX_ACQUIRED_AFTER(m_writer_mutex);
    std::string m_database_file BRENVOX_GUARDED_BY(m_queue_mutex);
    std::string m_given_file BRENVOX_GUARDED_BY(m_queue_mutex);
    QUEUE m_write_queue BRENVOX_GUARDED_BY(m_queue_mutex);
    size_t m_queued_bytes BRENVOX_GUARDED_BY(m_queue_mutex) = 0;
    THR_THREAD_ID m_flush_thread BRENVOX_GUARDED_BY(m_queue_mutex) = nullptr;
    uint64_t m_appended BRENVOX_GUARDED_BY(m_queue_mutex) = 0;  // entries ever queued
    uint64_t m_taken BRENVOX_GUARDED_BY(m_queue_mutex) = 0;     // of those, the ones no longer queued
    uint64_t m_refused BRENVOX_GUARDED_BY(m_queue_mutex) = 0;   // turned away while the database failed
    // Since when each pass has failed; empty while the database is written.
    std::optional<std::chrono::steady_clock::time_point> m_failing_since BRENVOX_GUARDED_BY(m_queue_mutex);
    THR_EVENT_OBJ m_wake_writer;
    THR_EVENT_OBJ m_queue_has_room;
    std::atomic<bool> m_told = false;                            // of the file itself
    std::atomic<bool> m_told_refusal = false;                    // of the first tree turned away
    uint64_t m_told_lost BRENVOX_GUARDED_BY(m_queue_mutex) = 0;  // the count last told
    std::atomic<bool> m_finished = false;

    THR_EVENT_OBJ m_flush_thread_started;
    THR_EVENT_OBJ m_stop_flush_thread;
    THR_EVENT_OBJ m_flush_thread_stopped;

    THR_MUTEX_OBJ m_writer_mutex;  // held for a whole flush
    sqlite3* m_database BRENVOX_GUARDED_BY(m_writer_mutex) = nullptr;
    std::unique_ptr<MSG_SQLITE_ADAPTER_INTERFACE> m_adapter BRENVOX_GUARDED_BY(m_writer_mutex);
    // Lasts until the end of a transaction.
    std::unique_ptr<MSG_SQLITE_INSERTER> m_inserter BRENVOX_GUARDED_BY(m_writer_mutex);
    const pid_t m_owner;  // the process whose queue this is; a forked child has a copy
    int64_t m_last_row_id BRENVOX_GUARDED_BY(m_writer_mutex) = 0;  // of the open transaction
    // The name of the file that this display took last, which it opens again without emptying it.
    std::string m_taken_file BRENVOX_GUARDED_BY(m_writer_mutex);
    bool m_retaken BRENVOX_GUARDED_BY(m_writer_mutex) = false;
};
