// A reader/writer lock on a file, across processes and across machines that share its directory. Each holder keeps a
// locked marker file beside the file, so a killed holder blocks nobody. A waiting writer keeps new readers out.
//
// Locks belong to the process and nest. There is no upgrade or downgrade: asking for one kind of lock while holding the
// other fails with THR::ERRC::IP_MUTEX_ALREADY_LOCKED. Threads must not use one handle at the same time.
#pragma once

#include "trelk/nuk/thr/thr_export.h"

struct THR_IP_RW_SEM_STRUCT;
using THR_IP_RW_SEM = THR_IP_RW_SEM_STRUCT*;

// On failure the waiting forms throw BRENVOX_EXCEPTION, the try forms return 0, and nothing stays held. A null handle,
// or an unlock without a lock, is an internal error.
extern "C" {

// Returns null when the file's directory does not exist. The file itself need not; nothing is created yet.
THR_EXPORT THR_IP_RW_SEM thr_ip_rw_sem_create(const char* filepath);

// Releases whatever is still held.
THR_EXPORT void thr_ip_rw_sem_destroy(THR_IP_RW_SEM sem);

THR_EXPORT void thr_ip_rw_sem_read_lock(THR_IP_RW_SEM sem);
THR_EXPORT int thr_ip_rw_sem_read_try_lock(THR_IP_RW_SEM sem);
THR_EXPORT void thr_ip_rw_sem_read_unlock(THR_IP_RW_SEM sem);

THR_EXPORT void thr_ip_rw_sem_write_lock(THR_IP_RW_SEM sem);
THR_EXPORT int thr_ip_rw_sem_write_try_lock(THR_IP_RW_SEM sem);
THR_EXPORT void thr_ip_rw_sem_write_unlock(THR_IP_RW_SEM sem);
}

// Owns one interprocess reader/writer lock.
class THR_EXPORT THR_IP_READ_WRITE_SEMAPHORE {
public:
    // Throws BRENVOX_EXCEPTION when the file's directory does not exist.
    explicit THR_IP_READ_WRITE_SEMAPHORE(const char* file);
    ~THR_IP_READ_WRITE_SEMAPHORE();

    THR_IP_READ_WRITE_SEMAPHORE(const THR_IP_READ_WRITE_SEMAPHORE&) = delete;
    THR_IP_READ_WRITE_SEMAPHORE& operator=(const THR_IP_READ_WRITE_SEMAPHORE&) = delete;

    void read_lock();
    [[nodiscard]] bool try_read_lock();
    void read_unlock();

    void write_lock();
    [[nodiscard]] bool try_write_lock();
    void write_unlock();

    // For the plain interface; the object still owns it.
    [[nodiscard]] THR_IP_RW_SEM handle() const { return m_sem; }

private:
    THR_IP_RW_SEM m_sem;
};
