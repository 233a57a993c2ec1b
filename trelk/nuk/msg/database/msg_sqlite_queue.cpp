// The display's write queue and its writer thread.
#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"
#include "trelk/nuk/msg/internal/msg_check.h"

namespace {

constexpr uint64_t STOP_TIMEOUT_MS = 20'000;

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

void MSG_SQLITE_DISPLAY::enqueue(MSG_SQLITE_QUEUE_ENTRY entry) {
    start_queue_flush_thread_if_necessary();
    const THR_SCOPED_MUTEX lock(m_queue_mutex);
    m_write_queue.push_back(std::move(entry));
}

// The queue is locked only to take the batch out and to put it back, so posting never waits for the database.
void MSG_SQLITE_DISPLAY::flush_message_queue() {
    const THR_SCOPED_MUTEX writer_lock(m_writer_mutex);
    QUEUE batch;
    {
        const THR_SCOPED_MUTEX queue_lock(m_queue_mutex);
        batch.swap(m_write_queue);
    }
    if (batch.empty() || write_batch(batch)) {
        return;
    }
    const THR_SCOPED_MUTEX queue_lock(m_queue_mutex);
    std::ranges::move(m_write_queue, std::back_inserter(batch));
    m_write_queue = std::move(batch);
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

void* MSG_SQLITE_DISPLAY::queue_flush_loop(void* display) {
    MSG_CHECK_TEXT(display != nullptr, "display!= NULL");
    auto& self = *static_cast<MSG_SQLITE_DISPLAY*>(display);
    do {
        self.m_stop_flush_thread.wait(self.m_flush_period_ms);
        self.flush_message_queue();
    } while (!self.m_stop_flush_thread.is_posted());
    self.m_flush_thread_stopped.post();
    return nullptr;
}

void MSG_SQLITE_DISPLAY::tell_queue_flush_thread_to_stop() {
    m_stop_flush_thread.post();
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

void MSG_SQLITE_DISPLAY::stop_and_flush() {
    tell_queue_flush_thread_to_stop();
    wait_for_queue_flush_thread_to_stop();
    flush_message_queue();
}
