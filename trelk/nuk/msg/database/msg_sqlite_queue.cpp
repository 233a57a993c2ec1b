// The display's write queue and its writer thread.
#include <algorithm>
#include <chrono>
#include <iterator>
#include <limits>
#include <utility>

#include "trelk/h/gen_format_guard.h"
#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"
#include "trelk/nuk/msg/internal/msg_check.h"

namespace {

constexpr uint64_t STOP_TIMEOUT_MS = 20'000;
// How long a poster sleeps at a time while the queue is full; it also looks again whenever the writer makes room.
constexpr uint64_t ROOM_POLL_MS = 50;
constexpr uint64_t ALL_ENTRIES = std::numeric_limits<uint64_t>::max();
// How long the database may fail before a full queue turns trees away rather than holding their posters.
constexpr std::chrono::seconds FAILURE_GRACE(10);

// The display whose queue the current thread is writing, if any. Whatever that thread posts on the way (debug lines
// of the lower libraries, say) joins the queue without waiting, since only this thread could make room.
thread_local const MSG_SQLITE_DISPLAY* t_flushing = nullptr;

}  // namespace

void MSG_SQLITE_DISPLAY::post_display(MSG_POST* msg, unsigned /*depth*/) {
    MSG_CHECK(msg != NULL);
    enqueue_message_tree_for_writing(msg);
}

void MSG_SQLITE_DISPLAY::enqueue_message_tree_for_writing(const MSG_POST* msg) {
    MSG_CHECK(msg != NULL);
    enqueue(make_entry(*msg, NO_SEQUENCE_ID));
}

void MSG_SQLITE_DISPLAY::enqueue_message_for_writing(int64_t message_id, int64_t parent_sequence_id,
                                                     const std::string& type_name, const std::string& text) {
    MSG_CHECK(message_id >= 0);
    MSG_CHECK_TEXT(message_id <= std::numeric_limits<uint32_t>::max(),
                   "message_id <= STL_NUMERIC_LIMITS(MSG_ID)::max()");
    auto message = std::make_unique<MSG_POST>();
    message->set_msg_text(text.c_str());
    message->set_id(static_cast<uint32_t>(message_id));
    message->set_type(get_type_from_string(type_name));
    enqueue(make_entry(*message, parent_sequence_id));
}

// A full queue holds the poster until the writer has made room, or makes room itself when no other thread is
// writing: after the writer thread has stopped, or while the poster pauses the writer. Only once the database has
// failed for FAILURE_GRACE does a full queue turn entries away instead, so that posting never hangs on a full disk.
void MSG_SQLITE_DISPLAY::enqueue(MSG_SQLITE_QUEUE_ENTRY entry) {
    start_queue_flush_thread_if_necessary();
    for (;;) {
        bool refused = false;
        {
            const THR_SCOPED_MUTEX lock(m_queue_mutex);
            if (has_room_for(entry) || t_flushing == this) {
                const size_t bytes_before = m_queued_bytes;
                m_queued_bytes += entry.bytes;
                m_write_queue.push_back(std::move(entry));
                ++m_appended;
                if (m_write_queue.size() == WRITE_BATCH ||
                    (bytes_before < WRITE_BATCH_BYTES && m_queued_bytes >= WRITE_BATCH_BYTES)) {
                    m_wake_writer.post();
                }
                return;
            }
            refused = m_failing_since && std::chrono::steady_clock::now() - *m_failing_since > FAILURE_GRACE;
            if (refused) {
                ++m_refused;
            } else {
                m_queue_has_room.reset();
            }
        }
        if (refused) {
            tell_what_was_not_stored(false);
            return;
        }
        if (m_writer_mutex.try_lock()) {
            flush_entries(ALL_ENTRIES);
            m_writer_mutex.unlock();
            if (queue_is_full()) {
                m_queue_has_room.wait(ROOM_POLL_MS);  // the database failed
            }
        } else {
            m_wake_writer.post();
            m_queue_has_room.wait(ROOM_POLL_MS);
        }
    }
}

// A tree larger than the bound of bytes is taken alone.
bool MSG_SQLITE_DISPLAY::has_room_for(const MSG_SQLITE_QUEUE_ENTRY& entry) {
    return m_write_queue.size() < QUEUE_CAPACITY &&
           (m_write_queue.empty() || m_queued_bytes + entry.bytes <= QUEUE_BYTES);
}

bool MSG_SQLITE_DISPLAY::queue_is_full() {
    const THR_SCOPED_MUTEX lock(m_queue_mutex);
    return m_write_queue.size() >= QUEUE_CAPACITY || m_queued_bytes >= QUEUE_BYTES;
}

void MSG_SQLITE_DISPLAY::flush_message_queue() {
    flush_entries(ALL_ENTRIES);
}

// The queue is locked only to take a batch out and to put it back, so posting never waits for the database. The
// entries are counted from the first ever posted; those from `end` on stay queued.
//
// Each commit waits for the disk, so while posters keep the queue full one transaction takes batch after batch, for
// up to one period, TRANSACTION_LIMIT trees or TRANSACTION_BYTES. Until the commit the written entries are kept: a
// transaction that fails puts them all back in front of the queue.
void MSG_SQLITE_DISPLAY::flush_entries(uint64_t end) {
    const THR_SCOPED_MUTEX writer_lock(m_writer_mutex);
    if (t_flushing == this || m_finished || is_forked_copy()) {
        return;  // a debug line of this very flush, after the end, or the parent's queue in a forked child
    }
    const auto started = std::chrono::steady_clock::now();
    const auto period = std::chrono::milliseconds(m_flush_period_ms);
    QUEUE written;
    size_t written_bytes = 0;
    bool is_open = false;
    bool is_whole = true;
    do {
        QUEUE batch = take_batch(end);
        if (batch.empty()) {
            break;
        }
        if (!is_open && !begin_writing()) {
            is_whole = false;
            put_back(std::move(batch));
            break;
        }
        is_open = true;
        t_flushing = this;
        for (const MSG_SQLITE_QUEUE_ENTRY& entry : batch) {
            write_entry(entry);
            written_bytes += entry.bytes;
        }
        t_flushing = nullptr;
        std::ranges::move(batch, std::back_inserter(written));
    } while (queued_before(end) >= WRITE_BATCH && written.size() < TRANSACTION_LIMIT &&
             written_bytes < TRANSACTION_BYTES && std::chrono::steady_clock::now() - started < period);

    if (is_open) {
        t_flushing = this;
        is_whole = end_transaction();
        t_flushing = nullptr;
    }
    if (!is_whole) {
        put_back(std::move(written));
    } else if (!is_open) {
        return;  // nothing was tried
    }
    const THR_SCOPED_MUTEX queue_lock(m_queue_mutex);
    if (is_whole) {
        m_failing_since.reset();
    } else if (!m_failing_since) {
        m_failing_since = std::chrono::steady_clock::now();
    }
}

// How many of the entries before `end` are queued.
size_t MSG_SQLITE_DISPLAY::queued_before(uint64_t end) {
    const THR_SCOPED_MUTEX queue_lock(m_queue_mutex);
    return static_cast<size_t>(std::min<uint64_t>(end > m_taken ? end - m_taken : 0, m_write_queue.size()));
}

// Takes the entries before `end`, at most a queue's capacity of trees and of bytes, and at least one.
MSG_SQLITE_DISPLAY::QUEUE MSG_SQLITE_DISPLAY::take_batch(uint64_t end) {
    QUEUE batch;
    const THR_SCOPED_MUTEX queue_lock(m_queue_mutex);
    const uint64_t wanted = std::min<uint64_t>(end > m_taken ? end - m_taken : 0, QUEUE_CAPACITY);
    const auto limit = static_cast<ptrdiff_t>(std::min<uint64_t>(wanted, m_write_queue.size()));
    ptrdiff_t count = 0;
    size_t bytes = 0;
    while (count < limit && (count == 0 || bytes + m_write_queue[count].bytes <= QUEUE_BYTES)) {
        bytes += m_write_queue[count++].bytes;
    }
    std::move(m_write_queue.begin(), m_write_queue.begin() + count, std::back_inserter(batch));
    m_write_queue.erase(m_write_queue.begin(), m_write_queue.begin() + count);
    m_queued_bytes -= bytes;
    m_taken += count;
    m_wake_writer.reset();
    m_queue_has_room.post();
    return batch;
}

void MSG_SQLITE_DISPLAY::put_back(QUEUE entries) {
    const THR_SCOPED_MUTEX queue_lock(m_queue_mutex);
    m_taken -= entries.size();
    for (const MSG_SQLITE_QUEUE_ENTRY& entry : entries) {
        m_queued_bytes += entry.bytes;
    }
    std::ranges::move(m_write_queue, std::back_inserter(entries));
    m_write_queue = std::move(entries);
}

bool MSG_SQLITE_DISPLAY::begin_writing() {
    if (m_database == nullptr && !initialize_database_and_tables()) {
        print_debug_output(" Database file was not initialized");
        return false;
    }
    return start_transaction();
}

std::unique_lock<THR_MUTEX_OBJ> MSG_SQLITE_DISPLAY::lock_db_writer(MSG_SQLITE_ACQUIRE_DB_WRITE_LOCK_KEY /*key*/) {
    return std::unique_lock(m_writer_mutex);
}

void MSG_SQLITE_DISPLAY::start_queue_flush_thread_if_necessary() {
    const THR_SCOPED_MUTEX lock(m_queue_mutex);
    if (m_flush_thread != nullptr || err_get_in_code_exit() || m_stop_flush_thread.is_posted() || is_forked_copy()) {
        return;
    }
    m_flush_thread_started.post();
    m_flush_thread = thr_thread_create(queue_flush_loop, this);
}

// Wakes every period, and as soon as a batch is queued.
void* MSG_SQLITE_DISPLAY::queue_flush_loop(void* display) {
    MSG_CHECK_TEXT(display != nullptr, "display!= NULL");
    auto& self = *static_cast<MSG_SQLITE_DISPLAY*>(display);
    do {
        self.m_wake_writer.wait(self.m_flush_period_ms);
        self.flush_message_queue();
    } while (!self.m_stop_flush_thread.is_posted());
    self.m_flush_thread_stopped.post();
    return nullptr;
}

void MSG_SQLITE_DISPLAY::tell_queue_flush_thread_to_stop() {
    m_stop_flush_thread.post();
    m_wake_writer.post();
}

void MSG_SQLITE_DISPLAY::wait_for_queue_flush_thread_to_stop() {
    if (m_flush_thread_started.is_posted()) {
        m_flush_thread_stopped.wait(STOP_TIMEOUT_MS);
    }
    // Not left to the destructor, which never runs for the basic report's display.
    if (m_flush_thread_stopped.is_posted()) {
        join_queue_flush_thread();
    }
}

void MSG_SQLITE_DISPLAY::join_queue_flush_thread() {
    THR_THREAD_ID thread = nullptr;
    {
        const THR_SCOPED_MUTEX lock(m_queue_mutex);
        thread = std::exchange(m_flush_thread, nullptr);
    }
    if (thread != nullptr) {
        thr_thread_wait(thread);
    }
}

// Writes what was posted before the call, and no more: threads that go on posting cannot hold up an exit.
void MSG_SQLITE_DISPLAY::stop_and_flush() {
    if (is_forked_copy()) {
        return;  // the writer thread is the parent's, and so is the queue
    }
    uint64_t end = 0;
    {
        const THR_SCOPED_MUTEX lock(m_queue_mutex);
        end = m_appended;
    }
    tell_queue_flush_thread_to_stop();
    wait_for_queue_flush_thread_to_stop();
    flush_entries(end);
    tell_what_was_not_stored(true);
}

void MSG_SQLITE_DISPLAY::finish() {
    stop_and_flush();
    const THR_SCOPED_MUTEX writer_lock(m_writer_mutex);
    if (!is_forked_copy()) {
        m_finished = true;
        close_database_connection();  // lets go of the file
    }
}

// Says so at the first tree turned away, and at a stop or the end the count of all the trees not stored: those turned
// away, and those still queued while the database fails.
void MSG_SQLITE_DISPLAY::tell_what_was_not_stored(bool at_stop) {
    uint64_t lost = 0;
    bool first = false;
    {
        const THR_SCOPED_MUTEX lock(m_queue_mutex);
        lost = m_refused + (at_stop && m_failing_since ? m_write_queue.size() : 0);
        if (lost == 0 || lost <= m_told_lost || (!at_stop && m_told_refusal)) {
            return;
        }
        first = !at_stop && !m_told_refusal.exchange(true);
        m_told_lost = lost;
    }
    const std::string file = get_database_file_name();
    const auto count = static_cast<unsigned long long>(lost);
    MSG_W warning;
    warning.set_msg_text(
        (first ? gen_format_guard("The message database %s cannot be written; messages not stored so far: %llu.",
                                  file.c_str(), count)
               : gen_format_guard("The message database %s cannot be written; messages not stored: %llu.", file.c_str(),
                                  count))
            .c_str());
    MSG_DISPLAY::post_display(&warning, 0);
}
