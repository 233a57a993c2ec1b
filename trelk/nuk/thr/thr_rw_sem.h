// An in-process reader/writer lock that favours writers: once a writer has arrived, no new reader gets in until every
// waiting writer has had its turn.
//
// The writer may take the write lock again. A reader must not ask for the write lock, nor for a second read lock while
// a writer may be waiting.
#pragma once

#include "trelk/h/brenvox_thread_annotations.h"
#include "trelk/nuk/thr/thr_export.h"

struct THR_RW_SEM_STRUCT;
using THR_RW_SEM = THR_RW_SEM_STRUCT*;

// A null handle stands for "no locking": every call does nothing, and the try forms succeed.
extern "C" {

THR_EXPORT THR_RW_SEM thr_rw_sem_create();

// Releases what the semaphore holds but not the record itself: pass the handle to std::free afterwards.
THR_EXPORT void thr_rw_sem_destroy(THR_RW_SEM sem);

THR_EXPORT void thr_rw_sem_read_lock(THR_RW_SEM sem);

// Returns 0 while a writer holds the lock or waits for it, else 1.
THR_EXPORT int thr_rw_sem_read_try_lock(THR_RW_SEM sem);

THR_EXPORT void thr_rw_sem_read_unlock(THR_RW_SEM sem);
THR_EXPORT void thr_rw_sem_write_lock(THR_RW_SEM sem);

// Returns 0 while any reader or writer is present, else 1.
THR_EXPORT int thr_rw_sem_write_try_lock(THR_RW_SEM sem);

THR_EXPORT void thr_rw_sem_write_unlock(THR_RW_SEM sem);
}

// Owns one reader/writer lock.
class BRENVOX_CAPABILITY("reader/writer lock") THR_EXPORT THR_READ_WRITE_SEMAPHORE {
public:
    THR_READ_WRITE_SEMAPHORE();
    ~THR_READ_WRITE_SEMAPHORE();

    THR_READ_WRITE_SEMAPHORE(const THR_READ_WRITE_SEMAPHORE&) = delete;
    THR_READ_WRITE_SEMAPHORE& operator=(const THR_READ_WRITE_SEMAPHORE&) = delete;

    void read_lock() BRENVOX_ACQUIRE_SHARED();
    [[nodiscard]] bool try_read_lock() BRENVOX_TRY_ACQUIRE_SHARED(true);
    void read_unlock() BRENVOX_RELEASE_SHARED();

    void write_lock() BRENVOX_ACQUIRE();
    [[nodiscard]] bool try_write_lock() BRENVOX_TRY_ACQUIRE(true);
    void write_unlock() BRENVOX_RELEASE();

private:
    THR_RW_SEM m_sem;
};

// Holds a read lock until the end of the scope.
class BRENVOX_SCOPED_CAPABILITY THR_EXPORT THR_SCOPED_READ_LOCK {
public:
    explicit THR_SCOPED_READ_LOCK(THR_READ_WRITE_SEMAPHORE& sem) BRENVOX_ACQUIRE_SHARED(sem);
    ~THR_SCOPED_READ_LOCK() BRENVOX_RELEASE();

    THR_SCOPED_READ_LOCK(const THR_SCOPED_READ_LOCK&) = delete;
    THR_SCOPED_READ_LOCK& operator=(const THR_SCOPED_READ_LOCK&) = delete;

private:
    THR_READ_WRITE_SEMAPHORE& m_sem;
};

// Holds the write lock until the end of the scope.
class BRENVOX_SCOPED_CAPABILITY THR_EXPORT THR_SCOPED_WRITE_LOCK {
public:
    explicit THR_SCOPED_WRITE_LOCK(THR_READ_WRITE_SEMAPHORE& sem) BRENVOX_ACQUIRE(sem);
    ~THR_SCOPED_WRITE_LOCK() BRENVOX_RELEASE();

    THR_SCOPED_WRITE_LOCK(const THR_SCOPED_WRITE_LOCK&) = delete;
    THR_SCOPED_WRITE_LOCK& operator=(const THR_SCOPED_WRITE_LOCK&) = delete;

private:
    THR_READ_WRITE_SEMAPHORE& m_sem;
};
