// The display's write queue and its writer thread.
#include <algorithm>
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
    enqueue({std::make_unique<MSG_POST>(*msg, true), NO_SEQUENCE_ID});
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
    enqueue({std::move(message), parent_sequence_id});
}

// A full queue holds the poster until the writer has made room, or makes room itself when no other thread is
// writing: after the writer thread has stopped, or while the poster pauses the writer. Only while the database
// cannot be written does a full queue refuse entries instead, so that posting never hangs on a full disk.
void MSG_SQLITE_DISPLAY::enqueue(MSG_SQLITE_QUEUE_ENTRY entry) {
    start_queue_flush_thread_if_necessary();
    for (;;) {
        bool refused = false;
        {
            const THR_SCOPED_MUTEX lock(m_queue_mutex);
            if (m_write_queue.size() < QUEUE_CAPACITY || t_flushing == this) {
                m_write_queue.push_back(std::move(entry));
                ++m_appended;
                if (m_write_queue.size() == WRITE_BATCH) {
                    m_wake_writer.post();
                }
                return;
            }
            refused = m_writer_failing;
            if (refused) {
                ++m_refused;
            } else {
                m_queue_has_room.reset();
            }
        }
        if (refused) {
            tell_what_was_not_stored();
            return;
        }
        if (m_writer_mutex.try_lock()) {
            flush_entries(ALL_ENTRIES);
            m_writer_mutex.unlock();
        } else {
            m_wake_writer.post();
            m_queue_has_room.wait(ROOM_POLL_MS);
        }
    }
}

void MSG_SQLITE_DISPLAY::flush_message_queue() {
    flush_entries(ALL_ENTRIES);
}

// The queue is locked only to take the batch out and to put it back, so posting never waits for the database. The
// entries are counted from the first ever posted; those from `end` on stay queued.
void MSG_SQLITE_DISPLAY::flush_entries(uint64_t end) {
    const THR_SCOPED_MUTEX writer_lock(m_writer_mutex);
    if (t_flushing == this || m_finished) {
        return;  // a debug line of this very flush, or after the end
    }
    QUEUE batch;
    {
        const THR_SCOPED_MUTEX queue_lock(m_queue_mutex);
        const uint64_t wanted = end > m_taken ? end - m_taken : 0;
        const auto count = static_cast<ptrdiff_t>(std::min<uint64_t>(wanted, m_write_queue.size()));
        std::move(m_write_queue.begin(), m_write_queue.begin() + count, std::back_inserter(batch));
        m_write_queue.erase(m_write_queue.begin(), m_write_queue.begin() + count);
        m_taken += count;
        m_wake_writer.reset();
        m_queue_has_room.post();
    }
    if (batch.empty()) {
        return;
    }
    t_flushing = this;
    const bool written = write_batch(batch);
    t_flushing = nullptr;

    const THR_SCOPED_MUTEX queue_lock(m_queue_mutex);
    m_writer_failing = !written;
    if (!written) {
        m_taken -= batch.size();
        std::ranges::move(m_write_queue, std::back_inserter(batch));
        m_write_queue = std::move(batch);
    }
}

bool MSG_SQLITE_DISPLAY::write_batch(const QUEUE& batch) {
    if (m_database == nullptr && !initialize_database_and_tables()) {
        print_debug_output(" Database file was not initialized");
        return false;
    }
    if (!start_transaction()) {
        return false;
    }
    for (const MSG_SQLITE_QUEUE_ENTRY& entry : batch) {
        write_message_tree_to_sql(entry.message.get(), entry.parent_sequence_id);
    }
    return end_transaction();
}

std::unique_lock<THR_MUTEX_OBJ> MSG_SQLITE_DISPLAY::lock_db_writer(MSG_SQLITE_ACQUIRE_DB_WRITE_LOCK_KEY /*key*/) {
    return std::unique_lock(m_writer_mutex);
}

void MSG_SQLITE_DISPLAY::start_queue_flush_thread_if_necessary() {
    const THR_SCOPED_MUTEX lock(m_queue_mutex);
    if (m_flush_thread != nullptr || err_get_in_code_exit() || m_stop_flush_thread.is_posted()) {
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
    uint64_t end = 0;
    {
        const THR_SCOPED_MUTEX lock(m_queue_mutex);
        end = m_appended;
    }
    tell_queue_flush_thread_to_stop();
    wait_for_queue_flush_thread_to_stop();
    flush_entries(end);
    tell_what_was_not_stored();
}

void MSG_SQLITE_DISPLAY::finish() {
    stop_and_flush();
    const THR_SCOPED_MUTEX writer_lock(m_writer_mutex);
    m_finished = true;
    close_database_connection();  // also removes the lock file
}

void MSG_SQLITE_DISPLAY::tell_what_was_not_stored() {
    uint64_t lost = 0;
    {
        const THR_SCOPED_MUTEX lock(m_queue_mutex);
        lost = m_refused + (m_writer_failing ? m_write_queue.size() : 0);
    }
    if (lost != 0) {
        tell_once(gen_format_guard("The message database %s cannot be written; %llu messages are not stored in it.",
                                   get_database_file_name().c_str(), static_cast<unsigned long long>(lost)));
    }
}
