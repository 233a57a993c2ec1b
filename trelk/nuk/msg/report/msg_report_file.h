#pragma once

#include <cstdint>
#include <cstdio>
#include <list>
#include <memory>
#include <string>

#include "trelk/nuk/msg/msg_export.h"
#include "trelk/nuk/thr/thr_mutex.h"

class MSG_POST;

// Receives the messages of a file one by one.
class MSG_EXPORT MSG_POST_FUNCTOR {
public:
    // The message is destroyed after the call: clone it to keep it.
    virtual void operator()(MSG_POST* msg) = 0;

    virtual ~MSG_POST_FUNCTOR() = default;
};

// Writes a text message file, which has the Tcl form of one message tree on each line, and reads back both such files
// and message databases.
//
//     MSG_REPORT_FILE file("top.map.zmsg");
//     if (file.read_messages()) {
//         std::for_each(file.begin_messages(), file.end_messages(), show);
//     }
//
// Several threads may write at once. Naming the file and walking the list are for one thread.
class MSG_EXPORT MSG_REPORT_FILE {
public:
    using const_iterator = std::list<MSG_POST*>::const_iterator;

    // Does not touch the file.
    explicit MSG_REPORT_FILE(const std::string& file_name = {});
    MSG_REPORT_FILE(const MSG_REPORT_FILE&) = delete;
    MSG_REPORT_FILE& operator=(const MSG_REPORT_FILE&) = delete;
    ~MSG_REPORT_FILE();

    const std::string& get_file_name() const { return m_file_name; }
    void set_file_name(const std::string& file_name);

    // Closes and deletes the file. False when it is still there.
    bool reset_message_file();

    // Appends a line; false when that fails. Lines are buffered until flush, close or exit, unless the INI switch
    // "DONT_CACHE_MSG_FILE" is on. The first line that cannot be written is told of on the console, and the count of
    // all of them when the file is closed or told_what_was_not_stored is called.
    bool write_message(MSG_POST* msg);
    bool write_message(const char* text);

    void flush();
    void close_stream_if_open();
    // Tells on the console how many lines could not be written, where that count grew since it was last told.
    void tell_what_was_not_stored();

    // Hands the messages to the functor or, without one, keeps them in the list below. Lines that are no messages are
    // skipped. False for a missing or unreadable file. With the INI switch "msg_sqlite" on, a name with the extension
    // "zmsg" or "zmsgdb" is read by read_messages_from_database. The default report's database is paused meanwhile.
    bool read_messages(MSG_POST_FUNCTOR* functor = nullptr);
    bool stream_for_each_msg(MSG_POST_FUNCTOR* functor) { return read_messages(functor); }

    // Reads "x.zmsgdb" for "x.zmsg", or the file of its own that this process's report writes instead, where it had to
    // write one ("x.4711.zmsgdb"). A functor reading "top.map.zmsg" gets the messages with the project's suppression
    // rules "top.srf" applied.
    bool read_messages_from_database(MSG_POST_FUNCTOR* functor = nullptr);

    // The messages of the last read. This object owns them until the next read.
    const_iterator begin_messages() const { return m_messages.begin(); }
    const_iterator end_messages() const { return m_messages.end(); }

private:
    struct CLOSE_STREAM {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };
    using STREAM = std::unique_ptr<std::FILE, CLOSE_STREAM>;

    bool write_line(std::string line);
    bool open_stream() BRENVOX_REQUIRES(m_mutex);
    void note_failure(uint64_t lines) BRENVOX_REQUIRES(m_mutex);
    void close_stream() BRENVOX_REQUIRES(m_mutex);
    void tell(bool first) BRENVOX_REQUIRES(m_mutex);
    bool read_text_file(MSG_POST_FUNCTOR* functor);
    void deliver(std::unique_ptr<MSG_POST> msg, MSG_POST_FUNCTOR* functor);
    void clear_msg_list();

    std::string m_file_name;
    THR_MUTEX_OBJ m_mutex;
    std::unique_ptr<char[]> m_buffer BRENVOX_GUARDED_BY(m_mutex);  // of the stream, while it is open
    STREAM m_stream BRENVOX_GUARDED_BY(m_mutex);
    std::list<MSG_POST*> m_messages;
    // Lines that did not reach the file: those refused, and those of a buffer that could not be written out.
    uint64_t m_lost BRENVOX_GUARDED_BY(m_mutex) = 0;
    uint64_t m_buffered BRENVOX_GUARDED_BY(m_mutex) = 0;  // since the last write-out that succeeded
    uint64_t m_told_lost BRENVOX_GUARDED_BY(m_mutex) = 0;
};
