// Excludes other processes from one file, whichever of its names they reach it by: a symbolic link, a link to its
// directory, another spelling, or a hard link in another directory.
//
// Two locks are taken, in this order: the interprocess mutex of the name given (which covers a file that does not
// exist yet), and then a lock on the file itself, which every name of it shares. A waiter opens the file again at each
// attempt, and a lock on a file that a rename replaced meanwhile is let go, so that the lock always rests on the file
// that the name leads to. Two locks of one process exclude each other too. Both die with their process. The process
// keeps its descriptor of each file it locked while the file has a name, so that no record lock that it holds on the
// file otherwise (a database's) is dropped when a lock is refused or ends. A file that
// cannot be opened for reading (or is no regular file) is guarded by the name's mutex alone. Give the name that links
// lead to, so that links of the name itself share the first lock as well.
//
// Unlike THR_IP_MUTEX_OBJ this lock does not count: it is held once, by one owner.
#pragma once

#include <chrono>
#include <string>

#include "trelk/nuk/thr/thr_interprocess_mutex.h"

class THR_EXPORT THR_IP_FILE_MUTEX_OBJ {
public:
    explicit THR_IP_FILE_MUTEX_OBJ(const std::string& file);
    ~THR_IP_FILE_MUTEX_OBJ();

    THR_IP_FILE_MUTEX_OBJ(const THR_IP_FILE_MUTEX_OBJ&) = delete;
    THR_IP_FILE_MUTEX_OBJ& operator=(const THR_IP_FILE_MUTEX_OBJ&) = delete;

    // Fails as THR_IP_MUTEX_OBJ::try_lock_for does: IP_MUTEX_ALREADY_LOCKED for an attempt of no time-out,
    // IP_MUTEX_TIMEOUT when the time-out passed, another error when no lock could be made. Both time-outs together
    // last no longer than the one given.
    THR_IP_LOCK_RESULT try_lock_for(std::chrono::milliseconds timeout);

    THR_IP_LOCK_RESULT try_lock() { return try_lock_for(std::chrono::milliseconds::zero()); }

    // For a lock taken while its name led to no file: locks the file that the holder has made since, so that names
    // given to it later share the lock. Tells whether the file itself is locked now; where another process came
    // first, it stays held by the name's lock alone.
    bool lock_the_file();

    // Releases both locks; nothing when they are not held.
    void unlock();

    [[nodiscard]] bool is_locked() const { return m_locked; }

private:
    std::string m_file;
    THR_IP_MUTEX_OBJ m_name_mutex;
    int m_descriptor = -1;  // the file itself, locked while it is open
    bool m_locked = false;
};
