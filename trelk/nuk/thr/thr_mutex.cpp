#include "trelk/nuk/thr/thr_mutex.h"

#include <mutex>
#include <new>

#include "trelk/nuk/thr/internal/thr_report.h"

struct THR_MUTEX_STRUCT : std::recursive_mutex {};

THR_MUTEX thr_mutex_create() {
    auto* mutex = new (std::nothrow) THR_MUTEX_STRUCT;
    THR_CHECK(mutex);
    return mutex;
}

void thr_mutex_destroy(THR_MUTEX mutex) {
    THR_CHECK(mutex != 0);
    delete mutex;
}

void thr_mutex_lock(THR_MUTEX mutex) {
    THR_CHECK(mutex != 0);
    mutex->lock();
}

int thr_mutex_try_lock(THR_MUTEX mutex) {
    THR_CHECK(mutex != 0);
    return mutex->try_lock();
}

void thr_mutex_unlock(THR_MUTEX mutex) {
    THR_CHECK(mutex != 0);
    mutex->unlock();
}

THR_SCOPED_MUTEX::THR_SCOPED_MUTEX(THR_MUTEX_OBJ& mutex) : m_mutex(mutex) {
    m_mutex.lock();
}

THR_SCOPED_MUTEX::~THR_SCOPED_MUTEX() {
    m_mutex.unlock();
}
