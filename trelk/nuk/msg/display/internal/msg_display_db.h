#pragma once

#include <string>
#include <vector>

#include "trelk/nuk/msg/message/msg_types.h"
#include "trelk/nuk/thr/thr_event.h"
#include "trelk/nuk/thr/thr_mutex.h"
#include "trelk/nuk/thr/thr_thread.h"

// Streams messages as HTML lines to "messages.htm" in the project's database directory. The file and a thread that
// writes it twice a second come with the first line for which that directory is known. Thread-safe.
class MSG_DISPLAY_DB {
public:
    MSG_DISPLAY_DB() = default;
    MSG_DISPLAY_DB(const MSG_DISPLAY_DB&) = delete;
    MSG_DISPLAY_DB& operator=(const MSG_DISPLAY_DB&) = delete;
    ~MSG_DISPLAY_DB();

    // Only queues. While there is no directory, lines beyond the first 10000 are dropped.
    void add_line(std::string text, MSG_POST_TYPE type, unsigned depth);

    // The lines stay queued when the file does not open.
    void flush();

private:
    static void* flush_periodically(void* self);
    void start_if_directory_is_known() BRENVOX_REQUIRES(m_mutex);
    size_t write_queued_lines();

    THR_MUTEX_OBJ m_write_mutex;  // keeps two flushes in order
    THR_MUTEX_OBJ m_mutex BRENVOX_ACQUIRED_AFTER(m_write_mutex);
    THR_THREAD_ID m_thread BRENVOX_GUARDED_BY(m_mutex) = nullptr;
    std::string m_file BRENVOX_GUARDED_BY(m_mutex);
    std::vector<std::string> m_lines BRENVOX_GUARDED_BY(m_mutex);
    THR_EVENT_OBJ m_stop;
};
