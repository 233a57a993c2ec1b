#pragma once

#include <string>
#include <string_view>

#include "trelk/h/boost_outcome_sys.h"
#include "trelk/nuk/thr/internal/thr_ip_lock_file.h"

// The markers "<file>.<host>.<process id><suffix>" by which processes announce one kind of lock on one file, and this
// process's own among them. A file name too long to leave room for the rest is shortened alike in every process.
// Creating and scanning need the semaphore's atomic mutex; releasing does not.
class THR_IP_MARKERS {
public:
    THR_IP_MARKERS(const std::string& full_path, std::string_view suffix);

    const std::string& own_path() const { return m_own_path; }

    THR_IP_ERROR create_own() { return thr_ip_lock_file_create(m_own_path, m_own); }
    void release_own() { m_own.unlock(); }

    // Whether any marker is held. Removes those that their owners left behind.
    BRENVOX_RESULT<bool, THR_ERRC> scan() const;

private:
    bool is_marker(std::string_view name) const;

    THR_IP_SPLIT_PATH m_file;
    std::string m_stem;  // what every marker of the file starts with, on every machine
    std::string m_suffix;
    std::string m_own_path;
    OSI_LOCK_FILE m_own;
};
