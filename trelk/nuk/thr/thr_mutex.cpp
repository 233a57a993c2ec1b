#include "trelk/nuk/thr/thr_mutex.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

#include "trelk/nuk/osi/osi_debugger.h"
#include "trelk/nuk/thr/internal/thr_report.h"
#include "trelk/nuk/thr/thr_diagnostics.h"

struct THR_MUTEX_STRUCT : std::recursive_mutex {};

namespace {

// Read at the first creation, so that the library's own static mutexes count too, whatever their order.
int break_on_mutex_id() {
    static const int id = [] {
        const char* number = std::getenv("BRENVOX_BREAK_ON_MUTEX_ID");
        return number != nullptr ? std::atoi(number) : 0;
    }();
    return id;
}

constinit std::atomic<int> mutexes_created = 0;

// Mutexes are numbered from 1 in the order of their creation. With BRENVOX_BREAK_ON_MUTEX_ID=n, an attached debugger
// stops where mutex n is made; without a debugger the switch does nothing.
void number_new_mutex() {
    const int id = break_on_mutex_id();
    if (id > 0 && ++mutexes_created == id && osi_is_debugger_attached()) {
        thr_debug_break();
    }
}

}  // namespace

THR_MUTEX thr_mutex_create() {
    auto* mutex = new (std::nothrow) THR_MUTEX_STRUCT;
    THR_CHECK(mutex);
    number_new_mutex();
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
