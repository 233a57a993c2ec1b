#include "trelk/nuk/thr/thr_interprocess_rw_sem.h"

#include <mutex>

#include "trelk/nuk/osi/osi_wait.h"
#include "trelk/nuk/thr/internal/thr_ip_markers.h"
#include "trelk/nuk/thr/internal/thr_report.h"
#include "trelk/nuk/thr/thr_interprocess_mutex.h"

struct THR_IP_RW_SEM_STRUCT {
    explicit THR_IP_RW_SEM_STRUCT(const std::string& full_path)
        : m_atomic_mutex((full_path + ".cri").c_str()),
          m_writers_mutex((full_path + ".wri").c_str()),
          m_readers_sem(full_path, ".rdr.flock"),
          m_writers_sem(full_path, ".wtr.flock") {}

    THR_IP_MUTEX_OBJ m_atomic_mutex;   // makes "scan, then create a marker" one step across processes
    THR_IP_MUTEX_OBJ m_writers_mutex;  // held with the write lock
    THR_IP_MARKERS m_readers_sem;
    THR_IP_MARKERS m_writers_sem;  // a writer has its marker while it waits, too
    int32_t m_readers_ref_count = 0;
    int32_t m_writers_ref_count = 0;
};

namespace {

// With the pauses of the locks' one wait, so that a waiter neither burns a core nor starves others of the atomic mutex.
template <class ATTEMPT>
void repeat_until(ATTEMPT attempt) {
    osi_wait_until(OSI_NO_DEADLINE, attempt);
}

template <class ATTEMPT>
int succeeds(ATTEMPT attempt) {
    try {
        return attempt();
    } catch (const BRENVOX_EXCEPTION&) {
        return 0;
    }
}

// The steps below throw BRENVOX_EXCEPTION, as does asking a failed scan for its value.

void create_marker(THR_IP_MARKERS& markers) {
    if (THR_IP_ERROR error = markers.create_own()) {
        throw BRENVOX_EXCEPTION(std::move(error));
    }
}

// The process would wait for its own marker for ever.
void refuse_while_holding_other_kind(int32_t other_count, const THR_IP_MARKERS& wanted) {
    if (other_count > 0) {
        throw BRENVOX_EXCEPTION(std::make_unique<THR::ERRC::IP_MUTEX_ALREADY_LOCKED>(wanted.own_path()));
    }
}

bool try_read(THR_IP_RW_SEM sem) {
    if (sem->m_readers_ref_count == 0) {
        refuse_while_holding_other_kind(sem->m_writers_ref_count, sem->m_readers_sem);
        const std::lock_guard atomic(sem->m_atomic_mutex);
        if (sem->m_writers_sem.scan().value()) {
            return false;
        }
        create_marker(sem->m_readers_sem);
    }
    ++sem->m_readers_ref_count;
    return true;
}

bool try_write(THR_IP_RW_SEM sem) {
    if (sem->m_writers_ref_count == 0) {
        const std::lock_guard atomic(sem->m_atomic_mutex);
        if (!sem->m_writers_mutex.try_lock()) {
            return false;
        }
        std::unique_lock writers(sem->m_writers_mutex, std::adopt_lock);
        if (sem->m_readers_sem.scan().value()) {
            return false;
        }
        create_marker(sem->m_writers_sem);
        writers.release();
    }
    ++sem->m_writers_ref_count;
    return true;
}

void announce_writer(THR_IP_RW_SEM sem) {
    refuse_while_holding_other_kind(sem->m_readers_ref_count, sem->m_writers_sem);
    const std::lock_guard atomic(sem->m_atomic_mutex);
    create_marker(sem->m_writers_sem);
}

void wait_for_writers_turn(THR_IP_RW_SEM sem) {
    try {
        repeat_until([sem] {
            const std::lock_guard atomic(sem->m_atomic_mutex);
            return !sem->m_readers_sem.scan().value();
        });
        sem->m_writers_mutex.lock();
    } catch (...) {
        sem->m_writers_sem.release_own();
        throw;
    }
}

}  // namespace

THR_IP_RW_SEM thr_ip_rw_sem_create(const char* filepath) {
    THR_CHECK(filepath && *filepath);
    const std::optional<std::string> full_path = thr_ip_get_full_path(filepath);
    if (!full_path) {
        return nullptr;
    }
    auto* sem = new (std::nothrow) THR_IP_RW_SEM_STRUCT(*full_path);
    THR_CHECK(sem);
    return sem;
}

void thr_ip_rw_sem_destroy(THR_IP_RW_SEM sem) {
    THR_CHECK(sem);
    delete sem;
}

void thr_ip_rw_sem_read_lock(THR_IP_RW_SEM sem) {
    THR_CHECK(sem);
    repeat_until([sem] { return try_read(sem); });
}

int thr_ip_rw_sem_read_try_lock(THR_IP_RW_SEM sem) {
    THR_CHECK(sem);
    return succeeds([sem] { return try_read(sem); });
}

void thr_ip_rw_sem_read_unlock(THR_IP_RW_SEM sem) {
    THR_CHECK(sem);
    THR_CHECK(sem->m_readers_ref_count > 0);
    if (--sem->m_readers_ref_count == 0) {
        sem->m_readers_sem.release_own();
    }
}

void thr_ip_rw_sem_write_lock(THR_IP_RW_SEM sem) {
    THR_CHECK(sem);
    if (sem->m_writers_ref_count == 0) {
        announce_writer(sem);
        wait_for_writers_turn(sem);
    }
    ++sem->m_writers_ref_count;
}

int thr_ip_rw_sem_write_try_lock(THR_IP_RW_SEM sem) {
    THR_CHECK(sem);
    return succeeds([sem] { return try_write(sem); });
}

void thr_ip_rw_sem_write_unlock(THR_IP_RW_SEM sem) {
    THR_CHECK(sem);
    THR_CHECK(sem->m_writers_ref_count > 0);
    if (--sem->m_writers_ref_count == 0) {
        sem->m_writers_mutex.unlock();
        sem->m_writers_sem.release_own();
    }
}

THR_IP_READ_WRITE_SEMAPHORE::THR_IP_READ_WRITE_SEMAPHORE(const char* file) : m_sem(thr_ip_rw_sem_create(file)) {
    if (m_sem == nullptr) {
        throw BRENVOX_EXCEPTION(std::make_unique<THR::ERRC::FAILED_TO_CREATE_IP_MUTEX>(file));
    }
}

THR_IP_READ_WRITE_SEMAPHORE::~THR_IP_READ_WRITE_SEMAPHORE() {
    thr_ip_rw_sem_destroy(std::exchange(m_sem, nullptr));
}

void THR_IP_READ_WRITE_SEMAPHORE::read_lock() {
    thr_ip_rw_sem_read_lock(m_sem);
}

bool THR_IP_READ_WRITE_SEMAPHORE::try_read_lock() {
    return thr_ip_rw_sem_read_try_lock(m_sem) != 0;
}

void THR_IP_READ_WRITE_SEMAPHORE::read_unlock() {
    thr_ip_rw_sem_read_unlock(m_sem);
}

void THR_IP_READ_WRITE_SEMAPHORE::write_lock() {
    thr_ip_rw_sem_write_lock(m_sem);
}

bool THR_IP_READ_WRITE_SEMAPHORE::try_write_lock() {
    return thr_ip_rw_sem_write_try_lock(m_sem) != 0;
}

void THR_IP_READ_WRITE_SEMAPHORE::write_unlock() {
    thr_ip_rw_sem_write_unlock(m_sem);
}
