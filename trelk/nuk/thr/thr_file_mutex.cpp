#include "trelk/nuk/thr/thr_file_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "trelk/nuk/thr/internal/thr_ip_lock_file.h"
#include "trelk/nuk/thr/thr_thread.h"

using std::chrono::milliseconds;

namespace {

constexpr uint32_t FIRST_PAUSE_MS = 10;
constexpr uint32_t LONGEST_PAUSE_MS = 200;

using FILE_ID = std::pair<dev_t, ino_t>;

FILE_ID id_of(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

// The files that this process holds. A file that one of its locks holds is never opened for another: closing that
// descriptor would drop the record locks that the process holds on the file in other ways, such as a database's.
struct HELD_FILES {
    std::mutex mutex;
    std::set<FILE_ID> files;
};

// Never destroyed: a lock may still be released while the process ends.
HELD_FILES& held_files() {
    static auto* const held = new HELD_FILES;
    return *held;
}

enum class ATTEMPT { LOCKED, NO_FILE, BUSY, FAILED };

// One attempt, under the lock of the process's files. The lock rests on the file that the name leads to once it is
// taken, also where a holder replaced the file while this attempt opened it.
ATTEMPT lock_file(const std::string& file, int& descriptor) {
    HELD_FILES& held = held_files();
    const std::scoped_lock lock(held.mutex);
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) {
        return ATTEMPT::NO_FILE;
    }
    if (held.files.contains(id_of(named))) {
        return ATTEMPT::BUSY;
    }
    // Never waits on a pipe put in its place meanwhile, nor takes a terminal as its own.
    const int opened = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (opened < 0) {
        return ATTEMPT::NO_FILE;  // a file that cannot be read is guarded by its name alone
    }
    struct stat status {};
    ATTEMPT result = ATTEMPT::BUSY;
    if (::fstat(opened, &status) != 0) {
        result = ATTEMPT::FAILED;
    } else if (id_of(status) == id_of(named)) {
        if (::flock(opened, LOCK_EX | LOCK_NB) == 0) {
            struct stat now {};
            // Replaced after the lock was taken: the holder let go of a file that the name no longer leads to.
            result = ::stat(file.c_str(), &now) == 0 && id_of(now) == id_of(status) ? ATTEMPT::LOCKED : ATTEMPT::BUSY;
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            result = ATTEMPT::FAILED;
        }
    }
    if (result == ATTEMPT::LOCKED) {
        held.files.insert(id_of(status));
        descriptor = opened;
    } else {
        const int error = errno;
        ::close(opened);
        errno = error;
    }
    return result;
}

void release_file(int& descriptor) {
    if (descriptor < 0) {
        return;
    }
    HELD_FILES& held = held_files();
    const std::scoped_lock lock(held.mutex);
    struct stat status {};
    if (::fstat(descriptor, &status) == 0) {
        held.files.erase(id_of(status));
    }
    ::close(descriptor);  // which releases the lock on the file
    descriptor = -1;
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
    for (uint32_t pause = FIRST_PAUSE_MS;; pause = std::min(pause * 3 / 2, LONGEST_PAUSE_MS)) {
        const ATTEMPT attempt = lock_file(m_file, m_descriptor);
        if (attempt == ATTEMPT::LOCKED || attempt == ATTEMPT::NO_FILE) {
            break;
        }
        THR_IP_ERROR error;
        if (attempt == ATTEMPT::FAILED) {
            error = std::make_unique<THR::ERRC::IP_MUTEX_OS_ERROR>(m_file, std::strerror(errno));
        } else if (timeout == milliseconds::zero()) {
            error = std::make_unique<THR::ERRC::IP_MUTEX_ALREADY_LOCKED>(m_file);
        } else if (std::chrono::floor<milliseconds>(std::chrono::steady_clock::now() - start) > timeout) {
            error = std::make_unique<THR::ERRC::IP_MUTEX_TIMEOUT>(m_file);
        }
        if (error) {
            m_name_mutex.unlock();
            return error;
        }
        thr_msleep(pause);
    }
    m_locked = true;
    return BOOST_OUTCOME_V2_NAMESPACE::success();
}

bool THR_IP_FILE_MUTEX_OBJ::lock_the_file() {
    if (m_locked && m_descriptor < 0) {
        lock_file(m_file, m_descriptor);
    }
    return m_descriptor >= 0;
}

void THR_IP_FILE_MUTEX_OBJ::unlock() {
    if (!m_locked) {
        return;
    }
    m_locked = false;
    release_file(m_descriptor);
    m_name_mutex.unlock();
}
