// A plain, non-recursive mutex that the thread-safety analysis knows, with its scoped lock. Both cost what
// std::mutex and std::unique_lock cost; the lock hands its std::unique_lock to a std::condition_variable.
//
//     THR_STD_MUTEX m_mutex;
//     std::deque<JOB> m_jobs BRENVOX_GUARDED_BY(m_mutex);
//
//     THR_STD_LOCK lock(m_mutex);
//     m_changed.wait(lock.native(), [&] { return !m_jobs.empty(); });
//
// Any thread may lock it; locking it again on the thread that holds it deadlocks, as with std::mutex.
#pragma once

#include <mutex>

#include "trelk/h/brenvox_thread_annotations.h"

class BRENVOX_CAPABILITY("mutex") THR_STD_MUTEX {
public:
    constexpr THR_STD_MUTEX() noexcept = default;

    THR_STD_MUTEX(const THR_STD_MUTEX&) = delete;
    THR_STD_MUTEX& operator=(const THR_STD_MUTEX&) = delete;

    void lock() BRENVOX_ACQUIRE() { m_mutex.lock(); }
    [[nodiscard]] bool try_lock() BRENVOX_TRY_ACQUIRE(true) { return m_mutex.try_lock(); }
    void unlock() BRENVOX_RELEASE() { m_mutex.unlock(); }

    // For the standard's waiting and locking functions, which the analysis does not follow.
    std::mutex& native() { return m_mutex; }

private:
    std::mutex m_mutex;
};

// Holds a THR_STD_MUTEX from its construction on until unlock or the end of the scope.
class BRENVOX_SCOPED_CAPABILITY THR_STD_LOCK {
public:
    explicit THR_STD_LOCK(THR_STD_MUTEX& mutex) BRENVOX_ACQUIRE(mutex) : m_lock(mutex.native()) {}
    ~THR_STD_LOCK() BRENVOX_RELEASE() = default;

    THR_STD_LOCK(const THR_STD_LOCK&) = delete;
    THR_STD_LOCK& operator=(const THR_STD_LOCK&) = delete;

    // Lets go for a while, for work that must run without the lock; lock takes it back.
    void unlock() BRENVOX_RELEASE() { m_lock.unlock(); }
    void lock() BRENVOX_ACQUIRE() { m_lock.lock(); }

    // For std::condition_variable::wait, which gives the mutex back before it returns: to the analysis the lock is
    // held throughout.
    std::unique_lock<std::mutex>& native() { return m_lock; }

private:
    std::unique_lock<std::mutex> m_lock;
};

// Lets go of a held lock for the rest of the scope and takes it back at the end, also when an exception leaves the
// scope. For a function that holds the lock on its caller's behalf and must wait without it. Any lock whose lock and
// unlock carry the analysis's marks will do: a THR_STD_MUTEX, a spin lock.
template <class LOCK>
class BRENVOX_SCOPED_CAPABILITY THR_SCOPED_UNLOCK {
public:
    explicit THR_SCOPED_UNLOCK(LOCK& lock) BRENVOX_RELEASE(lock) : m_lock(lock) { m_lock.unlock(); }
    ~THR_SCOPED_UNLOCK() BRENVOX_RELEASE_GENERIC() { m_lock.lock(); }

    THR_SCOPED_UNLOCK(const THR_SCOPED_UNLOCK&) = delete;
    THR_SCOPED_UNLOCK& operator=(const THR_SCOPED_UNLOCK&) = delete;

private:
    LOCK& m_lock;
};

// Holds any lock whose lock and unlock carry the analysis's marks, such as a spin lock, until the end of the scope.
template <class LOCK>
class BRENVOX_SCOPED_CAPABILITY THR_SCOPED_LOCK {
public:
    explicit THR_SCOPED_LOCK(LOCK& lock) BRENVOX_ACQUIRE(lock) : m_lock(lock) { m_lock.lock(); }
    ~THR_SCOPED_LOCK() BRENVOX_RELEASE() { m_lock.unlock(); }

    THR_SCOPED_LOCK(const THR_SCOPED_LOCK&) = delete;
    THR_SCOPED_LOCK& operator=(const THR_SCOPED_LOCK&) = delete;

private:
    LOCK& m_lock;
};
