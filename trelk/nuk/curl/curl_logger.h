#pragma once

#include <atomic>
#include <cstdarg>
#include <string>

#include "trelk/nuk/curl/curl_export.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/thr/thr_std_mutex.h"

// A log file of time-stamped lines, such as "Wed Jan 02 02:03:55 1980 INFO: GET a.bin". It is only ever appended to.
//
// Passwords in URLs, JSON and forms are masked, and a message is then cut to 4095 characters.
// Any number of threads may write; each line arrives whole. Moving is not thread-safe.
class CURL_EXPORT CURL_LOGGER {
public:
    // A level lets its own lines and the more serious ones through.
    enum LOG_LEVEL { LEVEL_NONE, LEVEL_ERROR, LEVEL_CRITICAL, LEVEL_WARNING, LEVEL_INFO, LEVEL_DEBUG };

    // Does not open the file.
    explicit CURL_LOGGER(std::string path, LOG_LEVEL level = LEVEL_NONE);
    // Neither object may be in use on another thread meanwhile, so the moves take no lock.
    CURL_LOGGER(CURL_LOGGER&& other) noexcept;
    CURL_LOGGER& operator=(CURL_LOGGER&& other) noexcept BRENVOX_NO_THREAD_SAFETY_ANALYSIS;

    // False when the path is empty or the file can be neither opened nor created.
    bool open();
    void close();
    void set_log_level(LOG_LEVEL level);

    // Whether a line of the level would be written now, so that a caller can skip making its arguments.
    bool writes(LOG_LEVEL level) const;

    // False when the line was not written: the log is closed, the level too low, or the write failed.
    [[gnu::format(printf, 2, 3)]] bool error(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] bool critical(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] bool warning(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] bool info(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] bool debug(const char* format, ...);

protected:
    // Writes a line whatever the level.
    [[gnu::format(printf, 2, 0)]] bool log(const char* format, const char* tag, va_list arguments);

private:
    void update_threshold() BRENVOX_REQUIRES(m_mutex);

    THR_STD_MUTEX m_mutex;
    std::string m_path BRENVOX_GUARDED_BY(m_mutex);
    OSI_DESCRIPTOR m_file BRENVOX_GUARDED_BY(m_mutex);
    LOG_LEVEL m_level BRENVOX_GUARDED_BY(m_mutex);
    // The level while the file is open, else none: the many lines that an inert or quiet log drops are dropped
    // without taking the lock that the workers of a downloader share.
    std::atomic<LOG_LEVEL> m_threshold = LEVEL_NONE;
};
