#include "trelk/nuk/thr/thr_file_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "trelk/nuk/thr/internal/thr_ip_lock_file.h"
#include "trelk/nuk/thr/thr_thread.h"

using std::chrono::milliseconds;

namespace {

constexpr uint32_t FIRST_PAUSE_MS = 10;
constexpr uint32_t LONGEST_PAUSE_MS = 200;

bool same_file(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

THR_IP_FILE_MUTEX_OBJ::THR_IP_FILE_MUTEX_OBJ(const std::string& file) : m_file(file), m_name_mutex(file.c_str()) {}

THR_IP_FILE_MUTEX_OBJ::~THR_IP_FILE_MUTEX_OBJ() {
    unlock();
}

THR_IP_LOCK_RESULT THR_IP_FILE_MUTEX_OBJ::try_lock_for(milliseconds timeout) {
    if (m_locked) {
        return BOOST_OUTCOME_V2_NAMESPACE::success();
    }
    const auto start = std::chrono::steady_clock::now();
    if (THR_IP_LOCK_RESULT named = m_name_mutex.try_lock_for(timeout); !named) {
        return named;
    }
    const auto fail = [&](auto error) -> THR_IP_LOCK_RESULT {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
            m_descriptor = -1;
        }
        m_name_mutex.unlock();
        return THR_IP_ERROR(std::move(error));
    };
    for (uint32_t pause = FIRST_PAUSE_MS;;) {
        // Never waits on a pipe, nor takes a terminal as its own.
        m_descriptor = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        struct stat opened {};
        if (m_descriptor < 0 || ::fstat(m_descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            if (m_descriptor >= 0) {
                ::close(m_descriptor);
                m_descriptor = -1;
            }
            break;  // nothing that names share: the name's mutex alone guards it
        }
        while (::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                return fail(std::make_unique<THR::ERRC::IP_MUTEX_OS_ERROR>(m_file, std::strerror(errno)));
            }
            if (timeout == milliseconds::zero()) {
                return fail(std::make_unique<THR::ERRC::IP_MUTEX_ALREADY_LOCKED>(m_file));
            }
            if (std::chrono::floor<milliseconds>(std::chrono::steady_clock::now() - start) > timeout) {
                return fail(std::make_unique<THR::ERRC::IP_MUTEX_TIMEOUT>(m_file));
            }
            thr_msleep(pause);
            pause = std::min(pause * 3 / 2, LONGEST_PAUSE_MS);
        }
        struct stat named {};
        if (::stat(m_file.c_str(), &named) == 0 && same_file(named, opened)) {
            break;
        }
        // The holder replaced the file: the lock rests on a file that the name no longer leads to.
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    m_locked = true;
    return BOOST_OUTCOME_V2_NAMESPACE::success();
}

bool THR_IP_FILE_MUTEX_OBJ::lock_the_file() {
    if (!m_locked || m_descriptor >= 0) {
        return m_descriptor >= 0;
    }
    const int descriptor = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat opened {};
    if (descriptor >= 0 && ::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        m_descriptor = descriptor;
        return true;
    }
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    return false;
}

void THR_IP_FILE_MUTEX_OBJ::unlock() {
    if (!m_locked) {
        return;
    }
    m_locked = false;
    if (m_descriptor >= 0) {
        ::close(m_descriptor);  // which releases the lock on the file
        m_descriptor = -1;
    }
    m_name_mutex.unlock();
}
