// Excludes other processes from one file, whichever of its names they reach it by: a symbolic link, a link to its
// directory, another spelling, or a hard link in another directory.
//
// The lock is that of an open of the file itself, which every name of it shares; it is checked to rest on the file
// that the name leads to once it is taken, so that a holder that replaced the file by a rename meanwhile is let go
// and the lock taken on the file that is there now. Two locks of one process exclude each other too. A lock keeps one
// descriptor while it is held and none afterwards, and dies with its process; a child of fork() neither keeps nor
// frees its parent's. A name that leads to nothing yet is made an empty file, with the mode any new file gets, which
// the unlock removes again while it is still empty. A file that this process may only read is locked shared, which
// keeps out every writer; a pipe, a device or another kind of file that cannot be replaced is not locked at all.
//
// A holder that replaces the file by a rename keeps the lock of the file it replaced, which no name leads to any more:
// the next saver may lock the new file as soon as it is in place, so what comes after the rename is not guarded.
//
// Closing the lock's descriptor drops the record locks that this process holds on the file in other ways (those of a
// database engine), so a database that the process has open is locked by the engine's own means instead.
//
// Unlike THR_IP_MUTEX_OBJ this lock does not count: it is held once, by one owner. Not thread-safe.
#pragma once

#include <chrono>
#include <string>

#include "trelk/nuk/osi/osi_lock_file.h"
#include "trelk/nuk/thr/thr_interprocess_mutex.h"

class THR_EXPORT THR_IP_FILE_MUTEX_OBJ {
public:
    explicit THR_IP_FILE_MUTEX_OBJ(const std::string& file);
    ~THR_IP_FILE_MUTEX_OBJ();

    THR_IP_FILE_MUTEX_OBJ(const THR_IP_FILE_MUTEX_OBJ&) = delete;
    THR_IP_FILE_MUTEX_OBJ& operator=(const THR_IP_FILE_MUTEX_OBJ&) = delete;

    // Fails as THR_IP_MUTEX_OBJ::try_lock_for does: IP_MUTEX_ALREADY_LOCKED for an attempt of no time-out,
    // IP_MUTEX_TIMEOUT once the time-out has passed (no later), IP_MUTEX_OS_ERROR when the file cannot be opened,
    // made or locked.
    THR_IP_LOCK_RESULT try_lock_for(std::chrono::milliseconds timeout);

    THR_IP_LOCK_RESULT try_lock() { return try_lock_for(std::chrono::milliseconds::zero()); }

    // Whether the file itself is locked: false for a pipe or a device, which nothing guards.
    bool lock_the_file() const;

    // Releases the lock; nothing when it is not held.
    void unlock();

    [[nodiscard]] bool is_locked() const;

private:
    std::string m_file;
    OSI_LOCK_FILE m_lock{OSI_LOCK_FILE::ROLE::DATA_FILE};
    bool m_locked = false;
    bool m_unlockable = false;  // no regular file: held without a lock
};
