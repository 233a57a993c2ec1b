#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trelk/nuk/msg/message/msg_types.h"
#include "trelk/nuk/thr/thr_event.h"
#include "trelk/nuk/thr/thr_mutex.h"
#include "trelk/nuk/thr/thr_thread.h"

// Streams messages as HTML lines to "messages.htm" in the project's database directory. The file and a thread that
// writes it twice a second come with the first line for which that directory is known; an older file of that name
// is removed then. Thread-safe.
//
// One stream serves every display of the process (msg_html_stream), so that the lines of all reports stand in the
// order in which they were shown, and no display's first line empties the file of another.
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

    // Ends the thread and writes what is queued. Later lines wait for a flush.
    void stop();

private:
    static void* flush_periodically(void* self);
    void start_if_directory_is_known() BRENVOX_REQUIRES(m_mutex);
    size_t write_queued_lines();

    THR_MUTEX_OBJ m_write_mutex;  // keeps two flushes in order
    THR_MUTEX_OBJ m_mutex BRENVOX_ACQUIRED_AFTER(m_write_mutex);
    THR_THREAD_ID m_thread BRENVOX_GUARDED_BY(m_mutex) = nullptr;
    std::string m_file BRENVOX_GUARDED_BY(m_mutex);
    std::vector<std::string> m_lines BRENVOX_GUARDED_BY(m_mutex);
    bool m_stopped BRENVOX_GUARDED_BY(m_mutex) = false;
    THR_EVENT_OBJ m_stop;
};

// The process's stream, made at the first call and ended by the exit, which writes its last lines.
std::shared_ptr<MSG_DISPLAY_DB> msg_html_stream();
