// The framework's in-process mutex. It is recursive: the holder may lock it again, and it is free once the holder has
// unlocked it as often as it locked it.
#pragma once

#include "trelk/h/brenvox_thread_annotations.h"
#include "trelk/nuk/thr/thr_export.h"

struct THR_MUTEX_STRUCT;
using THR_MUTEX = THR_MUTEX_STRUCT*;

// Any thread may lock a mutex; only its holder may unlock it. A null handle is an internal error.
extern "C" {

// Never returns null. The caller destroys the mutex once no thread uses it any more.
THR_EXPORT THR_MUTEX thr_mutex_create();
THR_EXPORT void thr_mutex_destroy(THR_MUTEX mutex);

THR_EXPORT void thr_mutex_lock(THR_MUTEX mutex);

// Returns 1 when the mutex was taken, and 0 at once when another thread holds it.
THR_EXPORT int thr_mutex_try_lock(THR_MUTEX mutex);

THR_EXPORT void thr_mutex_unlock(THR_MUTEX mutex);
}

// Owns one mutex. Works with std::unique_lock and its kin, but only THR_SCOPED_MUTEX is seen by the thread-safety
// analysis.
class BRENVOX_CAPABILITY("mutex") THR_MUTEX_OBJ {
public:
    THR_MUTEX_OBJ() : m_mutex(thr_mutex_create()) {}
    ~THR_MUTEX_OBJ() { thr_mutex_destroy(m_mutex); }

    THR_MUTEX_OBJ(const THR_MUTEX_OBJ&) = delete;
    THR_MUTEX_OBJ& operator=(const THR_MUTEX_OBJ&) = delete;

    void lock() BRENVOX_ACQUIRE() { thr_mutex_lock(m_mutex); }
    [[nodiscard]] bool try_lock() BRENVOX_TRY_ACQUIRE(true) { return thr_mutex_try_lock(m_mutex) != 0; }
    void unlock() BRENVOX_RELEASE() { thr_mutex_unlock(m_mutex); }

private:
    THR_MUTEX m_mutex;
};

// Holds a mutex until the end of the scope.
class BRENVOX_SCOPED_CAPABILITY THR_EXPORT THR_SCOPED_MUTEX {
public:
    explicit THR_SCOPED_MUTEX(THR_MUTEX_OBJ& mutex) BRENVOX_ACQUIRE(mutex);
    ~THR_SCOPED_MUTEX() BRENVOX_RELEASE();

    THR_SCOPED_MUTEX(const THR_SCOPED_MUTEX&) = delete;
    THR_SCOPED_MUTEX& operator=(const THR_SCOPED_MUTEX&) = delete;

private:
    THR_MUTEX_OBJ& m_mutex;
};
