#include "trelk/nuk/thr/thr_rw_sem.h"

#include <cstdlib>
#include <memory>

#include "trelk/nuk/thr/internal/thr_report.h"
#include "trelk/nuk/thr/thr_event.h"
#include "trelk/nuk/thr/thr_mutex.h"

namespace {

// Counts the readers, or the writers. The semaphore's guard is held during every call.
class HEAD_COUNT {
public:
    HEAD_COUNT() { m_nobody.post(); }

    bool empty() const { return m_count == 0; }

    void enter() {
        if (m_count++ == 0) {
            m_nobody.reset();
        }
    }

    void leave() {
        if (--m_count == 0) {
            m_nobody.post();
        }
    }

    void wait_until_empty(THR_MUTEX_OBJ& guard) BRENVOX_REQUIRES(guard) {
        while (m_count > 0) {
            guard.unlock();
            m_nobody.wait();
            guard.lock();
        }
    }

private:
    THR_EVENT_OBJ m_nobody;  // posted exactly while the count is 0
    int32_t m_count = 0;
};

}  // namespace

struct THR_RW_SEM_STRUCT {
    THR_MUTEX_OBJ guard;
    THR_MUTEX_OBJ writer_mutex;  // held for as long as the write lock is
    HEAD_COUNT readers;
    HEAD_COUNT writers;  // those that wait, too
};

THR_RW_SEM thr_rw_sem_create() {
    auto* new_sem = static_cast<THR_RW_SEM>(std::malloc(sizeof(THR_RW_SEM_STRUCT)));
    THR_CHECK(new_sem);
    return std::construct_at(new_sem);
}

void thr_rw_sem_destroy(THR_RW_SEM sem) {
    if (sem != nullptr) {
        std::destroy_at(sem);
    }
}

void thr_rw_sem_read_lock(THR_RW_SEM sem) {
    if (sem != nullptr) {
        const THR_SCOPED_MUTEX lock(sem->guard);
        sem->writers.wait_until_empty(sem->guard);
        sem->readers.enter();
    }
}

int thr_rw_sem_read_try_lock(THR_RW_SEM sem) {
    if (sem == nullptr) {
        return 1;
    }
    const THR_SCOPED_MUTEX lock(sem->guard);
    if (!sem->writers.empty()) {
        return 0;
    }
    sem->readers.enter();
    return 1;
}

void thr_rw_sem_read_unlock(THR_RW_SEM sem) {
    if (sem != nullptr) {
        const THR_SCOPED_MUTEX lock(sem->guard);
        sem->readers.leave();
    }
}

// The write lock is writer_mutex, held from one call to another, which the analysis cannot follow inside the lock
// itself; the marks on THR_READ_WRITE_SEMAPHORE state the rule for its callers.
void thr_rw_sem_write_lock(THR_RW_SEM sem) BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
    if (sem == nullptr) {
        return;
    }
    {
        const THR_SCOPED_MUTEX lock(sem->guard);
        sem->writers.enter();
        sem->readers.wait_until_empty(sem->guard);
    }
    sem->writer_mutex.lock();
}

int thr_rw_sem_write_try_lock(THR_RW_SEM sem) BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
    if (sem == nullptr) {
        return 1;
    }
    const THR_SCOPED_MUTEX lock(sem->guard);
    if (!sem->readers.empty() || !sem->writers.empty() || !sem->writer_mutex.try_lock()) {
        return 0;
    }
    sem->writers.enter();
    return 1;
}

void thr_rw_sem_write_unlock(THR_RW_SEM sem) BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
    if (sem != nullptr) {
        sem->writer_mutex.unlock();
        const THR_SCOPED_MUTEX lock(sem->guard);
        sem->writers.leave();
    }
}

THR_READ_WRITE_SEMAPHORE::THR_READ_WRITE_SEMAPHORE() : m_sem(thr_rw_sem_create()) {}

THR_READ_WRITE_SEMAPHORE::~THR_READ_WRITE_SEMAPHORE() {
    thr_rw_sem_destroy(m_sem);
    std::free(m_sem);
    m_sem = nullptr;
}

void THR_READ_WRITE_SEMAPHORE::read_lock() {
    thr_rw_sem_read_lock(m_sem);
}

bool THR_READ_WRITE_SEMAPHORE::try_read_lock() {
    return thr_rw_sem_read_try_lock(m_sem) != 0;
}

void THR_READ_WRITE_SEMAPHORE::read_unlock() {
    thr_rw_sem_read_unlock(m_sem);
}

void THR_READ_WRITE_SEMAPHORE::write_lock() {
    thr_rw_sem_write_lock(m_sem);
}

bool THR_READ_WRITE_SEMAPHORE::try_write_lock() {
    return thr_rw_sem_write_try_lock(m_sem) != 0;
}

void THR_READ_WRITE_SEMAPHORE::write_unlock() {
    thr_rw_sem_write_unlock(m_sem);
}

THR_SCOPED_READ_LOCK::THR_SCOPED_READ_LOCK(THR_READ_WRITE_SEMAPHORE& sem) : m_sem(sem) {
    m_sem.read_lock();
}

THR_SCOPED_READ_LOCK::~THR_SCOPED_READ_LOCK() {
    m_sem.read_unlock();
}

THR_SCOPED_WRITE_LOCK::THR_SCOPED_WRITE_LOCK(THR_READ_WRITE_SEMAPHORE& sem) : m_sem(sem) {
    m_sem.write_lock();
}

THR_SCOPED_WRITE_LOCK::~THR_SCOPED_WRITE_LOCK() {
    m_sem.write_unlock();
}
