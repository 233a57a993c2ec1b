#include "trelk/nuk/thr/thr_interprocess_mutex.h"

#include <unistd.h>

#include <utility>

#include "trelk/nuk/thr/internal/thr_ip_lock_file.h"
#include "trelk/nuk/thr/internal/thr_report.h"
#include "trelk/nuk/thr/thr_mutex.h"

using std::chrono::milliseconds;

struct THR_IP_MUTEX_STRUCT {
    std::string m_file;
    OSI_LOCK_FILE m_lock_fh{};  // locked exactly while the count is positive
    int32_t m_ref_count = 0;
    THR_MUTEX_OBJ m_mutex{};  // held for the whole of every operation, waiting included
    pid_t m_owner = 0;        // the process that counted the holds
    // Holds counted in the parent before a fork: the child does not hold the lock, and its unlocks of them do
    // nothing.
    int32_t m_inherited = 0;
};

namespace {

constexpr const char* LOCK_FILE_SUFFIX = ".mtx.flock";
constexpr milliseconds ONE_ATTEMPT = milliseconds::zero();
constexpr milliseconds NO_TIMEOUT = milliseconds::max();

// The deadline of a time-out: none for the largest, now (one attempt) for 0 or less.
OSI_DEADLINE deadline_of(milliseconds timeout) {
    return timeout == NO_TIMEOUT ? OSI_NO_DEADLINE : osi_deadline_after(timeout);
}

THR_IP_ERROR acquire(const std::string& path, OSI_LOCK_FILE& lock_file, milliseconds timeout) {
    THR_IP_ERROR error = thr_ip_lock_file_create(path, lock_file, deadline_of(timeout));
    const bool busy = dynamic_cast<const THR::ERRC::IP_MUTEX_ALREADY_LOCKED*>(error.get()) != nullptr;
    if (!busy || timeout == ONE_ATTEMPT) {
        return error;
    }
    thr_debug_print("The lock helper is about to time out. Last error encountered was: %s",
                    error.message().to_string().c_str());
    return std::make_unique<THR::ERRC::IP_MUTEX_TIMEOUT>(path);
}

// In a child of fork() the parent's holds are the parent's.
void forget_the_parents(THR_IP_MUTEX mutex) {
    if (mutex->m_ref_count > 0 && mutex->m_owner != getpid()) {
        mutex->m_inherited += std::exchange(mutex->m_ref_count, 0);
    }
}

void check_held(THR_IP_MUTEX mutex) {
    THR_CHECK_TEXT(mutex->m_lock_fh.is_locked(), "mutex->m_lock_fh != THR_BAD_FILE_HANDLE");
}

THR_IP_LOCK_RESULT thr_ip_mutex_lock_for(THR_IP_MUTEX mutex, milliseconds timeout) {
    THR_CHECK(mutex != 0);
    const THR_SCOPED_MUTEX guard(mutex->m_mutex);
    const std::optional<std::string> full_path = thr_ip_get_full_path(mutex->m_file.c_str());
    if (!full_path) {
        return THR_IP_ERROR(std::make_unique<THR::ERRC::FAILED_TO_CREATE_IP_MUTEX>(mutex->m_file));
    }
    forget_the_parents(mutex);
    if (mutex->m_ref_count == 0) {
        if (THR_IP_ERROR error =
                acquire(thr_ip_lock_file_path(*full_path, LOCK_FILE_SUFFIX), mutex->m_lock_fh, timeout)) {
            return error;
        }
        mutex->m_owner = getpid();
    }
    check_held(mutex);
    ++mutex->m_ref_count;
    return BOOST_OUTCOME_V2_NAMESPACE::success();
}

}  // namespace

THR_IP_MUTEX thr_ip_mutex_create(const char* filepath) {
    THR_CHECK(filepath && *filepath);
    return new THR_IP_MUTEX_STRUCT{filepath};
}

void thr_ip_mutex_destroy(THR_IP_MUTEX mutex, bool /*remove_lock_file*/) {
    THR_CHECK(mutex != 0);
    delete mutex;  // the lock file goes with its lock, here as in the process that holds it
}

int thr_ip_mutex_lock(THR_IP_MUTEX mutex) {
    return thr_ip_mutex_lock2(mutex).has_value();
}

int thr_ip_mutex_try_lock(THR_IP_MUTEX mutex) {
    return thr_ip_mutex_try_lock2(mutex).has_value();
}

THR_IP_LOCK_RESULT thr_ip_mutex_lock2(THR_IP_MUTEX mutex) {
    return thr_ip_mutex_lock_for(mutex, NO_TIMEOUT);
}

THR_IP_LOCK_RESULT thr_ip_mutex_try_lock2(THR_IP_MUTEX mutex) {
    return thr_ip_mutex_lock_for(mutex, ONE_ATTEMPT);
}

void thr_ip_mutex_unlock(THR_IP_MUTEX mutex, bool /*remove_lock_file*/) {
    THR_CHECK(mutex != 0);
    const THR_SCOPED_MUTEX guard(mutex->m_mutex);
    forget_the_parents(mutex);
    if (mutex->m_ref_count == 0 && mutex->m_inherited > 0) {
        --mutex->m_inherited;
        return;
    }
    check_held(mutex);
    THR_CHECK(mutex->m_ref_count > 0);
    if (--mutex->m_ref_count == 0) {
        mutex->m_lock_fh.unlock();
    }
}

THR_IP_MUTEX_OBJ::THR_IP_MUTEX_OBJ(const char* file) : m_ip_mutex(thr_ip_mutex_create(file)) {}

THR_IP_MUTEX_OBJ::~THR_IP_MUTEX_OBJ() {
    if (m_ip_mutex != nullptr) {
        thr_ip_mutex_destroy(m_ip_mutex, true);
    }
}

void THR_IP_MUTEX_OBJ::lock() {
    if (THR_IP_LOCK_RESULT result = lock_nothrow(); !result) {
        throw BRENVOX_EXCEPTION(std::move(result).error());
    }
}

THR_IP_LOCK_RESULT THR_IP_MUTEX_OBJ::lock_nothrow() {
    return try_lock_for(NO_TIMEOUT);
}

THR_IP_LOCK_RESULT THR_IP_MUTEX_OBJ::try_lock() {
    return try_lock_for(ONE_ATTEMPT);
}

THR_IP_LOCK_RESULT THR_IP_MUTEX_OBJ::try_lock_for(milliseconds timeout) {
    THR_CHECK(m_ip_mutex);
    return thr_ip_mutex_lock_for(m_ip_mutex, timeout);
}

void THR_IP_MUTEX_OBJ::unlock() {
    thr_ip_mutex_unlock(m_ip_mutex, true);
}

THR_IP_MUTEX_OBJ_NON_DELETING::THR_IP_MUTEX_OBJ_NON_DELETING(const char* file) : THR_IP_MUTEX_OBJ(file) {}

THR_IP_MUTEX_OBJ_NON_DELETING::~THR_IP_MUTEX_OBJ_NON_DELETING() {
    thr_ip_mutex_destroy(std::exchange(m_ip_mutex, nullptr), false);
}

void THR_IP_MUTEX_OBJ_NON_DELETING::unlock() {
    thr_ip_mutex_unlock(m_ip_mutex, false);
}

THR_IP_SCOPED_MUTEX::THR_IP_SCOPED_MUTEX(THR_IP_MUTEX_OBJ* mutex)
    : m_mutex_obj(mutex), m_locked(mutex != nullptr && mutex->lock_nothrow().has_value()) {}

THR_IP_SCOPED_MUTEX::THR_IP_SCOPED_MUTEX(THR_IP_SCOPED_MUTEX&& other) noexcept
    : m_mutex_obj(std::exchange(other.m_mutex_obj, nullptr)), m_locked(std::exchange(other.m_locked, false)) {}

THR_IP_SCOPED_MUTEX& THR_IP_SCOPED_MUTEX::operator=(THR_IP_SCOPED_MUTEX&& other) noexcept {
    if (this != &other) {
        release();
        m_mutex_obj = std::exchange(other.m_mutex_obj, nullptr);
        m_locked = std::exchange(other.m_locked, false);
    }
    return *this;
}

THR_IP_SCOPED_MUTEX::~THR_IP_SCOPED_MUTEX() {
    release();
}

bool THR_IP_SCOPED_MUTEX::was_lock_successful() const {
    return m_locked;
}

void THR_IP_SCOPED_MUTEX::release() {
    if (std::exchange(m_locked, false)) {
        m_mutex_obj->unlock();
    }
}
