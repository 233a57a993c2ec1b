#include "trelk/nuk/thr/thr_file_mutex.h"

#include <cerrno>

#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/thr/internal/thr_ip_lock_file.h"

using std::chrono::milliseconds;

THR_IP_FILE_MUTEX_OBJ::THR_IP_FILE_MUTEX_OBJ(const std::string& file) : m_file(file) {}

THR_IP_FILE_MUTEX_OBJ::~THR_IP_FILE_MUTEX_OBJ() {
    unlock();
}

THR_IP_LOCK_RESULT THR_IP_FILE_MUTEX_OBJ::try_lock_for(milliseconds timeout) {
    if (is_locked()) {
        return BOOST_OUTCOME_V2_NAMESPACE::success();
    }
    const OSI_DEADLINE deadline = timeout == milliseconds::max() ? OSI_NO_DEADLINE : osi_deadline_after(timeout);
    switch (m_lock.lock(osi_native_path(m_file), deadline)) {
        case OSI_LOCK_FILE::RESULT::LOCKED:
        case OSI_LOCK_FILE::RESULT::NOT_REGULAR:
            m_unlockable = !m_lock.is_locked();
            m_locked = true;
            return BOOST_OUTCOME_V2_NAMESPACE::success();
        case OSI_LOCK_FILE::RESULT::BUSY:
            if (timeout == milliseconds::zero()) {
                return THR_IP_ERROR(std::make_unique<THR::ERRC::IP_MUTEX_ALREADY_LOCKED>(m_file));
            }
            return THR_IP_ERROR(std::make_unique<THR::ERRC::IP_MUTEX_TIMEOUT>(m_file));
        default:
            return thr_ip_os_error(m_file, errno);
    }
}

void THR_IP_FILE_MUTEX_OBJ::unlock() {
    m_locked = false;
    m_unlockable = false;
    m_lock.unlock();
}

bool THR_IP_FILE_MUTEX_OBJ::lock_the_file() const {
    return m_lock.is_locked();
}

bool THR_IP_FILE_MUTEX_OBJ::is_locked() const {
    return m_locked && (m_unlockable || m_lock.is_locked());
}
