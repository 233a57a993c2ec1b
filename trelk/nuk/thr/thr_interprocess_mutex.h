// Excludes other processes, also on machines that share the directory, from a file by locking "<file>.mtx.flock"
// beside it (for a name so long that the suffix does not fit, its start and a digest of it). The lock file exists
// while the lock is held and is removed with the last unlock. The lock dies with its process, so a killed owner
// blocks nobody, whoever it was: lock files are open to every user, and one that a killed owner left is simply
// locked again.
//
// The lock belongs to the process, not to a thread: while it is held, a lock call on the same mutex from any thread
// succeeds and counts up. Two mutexes for one file exclude each other even within one process. A child of fork()
// neither holds its parent's lock nor frees it: its unlocks of the holds it inherited do nothing. A call without
// time-out waits in the kernel and gets the lock as soon as it is let go; one with a time-out returns when it has
// passed, not later.
#pragma once

#include <chrono>

#include "trelk/h/boost_outcome_sys.h"
#include "trelk/nuk/thr/thr_errc.h"

struct THR_IP_MUTEX_STRUCT;
using THR_IP_MUTEX = THR_IP_MUTEX_STRUCT*;

using THR_IP_LOCK_RESULT = BRENVOX_RESULT<void, THR_ERRC>;

// A null handle, or an unlock without a lock, is an internal error. The lock file is removed with the last unlock,
// whatever `remove_lock_file` says, unless it is another user's in a sticky directory, where it stays for the next.
extern "C" {

// Touches nothing on disk: the file need not exist, and its directory only once the mutex is locked.
THR_EXPORT THR_IP_MUTEX thr_ip_mutex_create(const char* filepath);

// Releases the lock if it is still held.
THR_EXPORT void thr_ip_mutex_destroy(THR_IP_MUTEX mutex, bool remove_lock_file);

// Both return 1 when the lock is held, else 0.
THR_EXPORT int thr_ip_mutex_lock(THR_IP_MUTEX mutex);
THR_EXPORT int thr_ip_mutex_try_lock(THR_IP_MUTEX mutex);

THR_EXPORT void thr_ip_mutex_unlock(THR_IP_MUTEX mutex, bool remove_lock_file);
}

// The same two, telling why they failed.
THR_EXPORT THR_IP_LOCK_RESULT thr_ip_mutex_lock2(THR_IP_MUTEX mutex);
THR_EXPORT THR_IP_LOCK_RESULT thr_ip_mutex_try_lock2(THR_IP_MUTEX mutex);

// Owns one interprocess mutex.
class THR_EXPORT THR_IP_MUTEX_OBJ {
public:
    explicit THR_IP_MUTEX_OBJ(const char* file);
    virtual ~THR_IP_MUTEX_OBJ();

    THR_IP_MUTEX_OBJ(const THR_IP_MUTEX_OBJ&) = delete;
    THR_IP_MUTEX_OBJ& operator=(const THR_IP_MUTEX_OBJ&) = delete;

    // Throws BRENVOX_EXCEPTION where lock_nothrow fails.
    void lock();

    // Waits for other holders without limit; fails only when the lock file cannot be made.
    THR_IP_LOCK_RESULT lock_nothrow();

    // Fails with IP_MUTEX_ALREADY_LOCKED when somebody else holds the lock.
    THR_IP_LOCK_RESULT try_lock();

    // Fails with IP_MUTEX_TIMEOUT once the time-out has passed; 0 acts as try_lock, and less than 0 tries once.
    THR_IP_LOCK_RESULT try_lock_for(std::chrono::milliseconds timeout);

    virtual void unlock();

protected:
    THR_IP_MUTEX m_ip_mutex;
};

// Asks for the lock file to be kept, which changes nothing on this platform.
class THR_EXPORT THR_IP_MUTEX_OBJ_NON_DELETING : public THR_IP_MUTEX_OBJ {
public:
    explicit THR_IP_MUTEX_OBJ_NON_DELETING(const char* file);
    ~THR_IP_MUTEX_OBJ_NON_DELETING() override;

    void unlock() override;
};

// Holds an interprocess mutex, which must outlive it, until the end of the scope. A failed lock does not throw.
class THR_EXPORT THR_IP_SCOPED_MUTEX {
public:
    // Null locks nothing.
    explicit THR_IP_SCOPED_MUTEX(THR_IP_MUTEX_OBJ* mutex);
    THR_IP_SCOPED_MUTEX(THR_IP_SCOPED_MUTEX&& other) noexcept;
    THR_IP_SCOPED_MUTEX& operator=(THR_IP_SCOPED_MUTEX&& other) noexcept;
    ~THR_IP_SCOPED_MUTEX();

    [[nodiscard]] bool was_lock_successful() const;

private:
    void release();

    THR_IP_MUTEX_OBJ* m_mutex_obj;
    bool m_locked;
};
