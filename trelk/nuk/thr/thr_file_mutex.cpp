#include "trelk/nuk/thr/thr_file_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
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

// The files that this process has opened to lock, and which of them it holds. A descriptor of such a file stays open
// while the file has a name: closing any descriptor of a file drops the record locks that the process holds on it in
// other ways, such as a database's, so a lock that another process refuses, or that ends, keeps its descriptor for
// the next attempt. A file that lost its last name is closed as no other process can reach it by a name any more.
struct OPENED_FILES {
    std::mutex mutex;
    pid_t owner = ::getpid();
    std::map<FILE_ID, int> descriptors;
    std::set<FILE_ID> held;
};

// Never destroyed: a lock may still be released while the process ends.
OPENED_FILES& opened_files() {
    static auto* const opened = new OPENED_FILES;
    return *opened;
}

// A child of fork() shares the descriptors of its parent, and with them their locks: it opens files of its own.
// Those of the parent stay open, as closing them could drop the child's record locks on the files too.
void forget_the_parents(OPENED_FILES& opened) {
    if (opened.owner != ::getpid()) {
        opened.owner = ::getpid();
        opened.descriptors.clear();
        opened.held.clear();
    }
}

void close_unnamed(OPENED_FILES& opened) {
    for (auto entry = opened.descriptors.begin(); entry != opened.descriptors.end();) {
        struct stat status {};
        if (!opened.held.contains(entry->first) && ::fstat(entry->second, &status) == 0 && status.st_nlink == 0) {
            ::close(entry->second);
            entry = opened.descriptors.erase(entry);
        } else {
            ++entry;
        }
    }
}

// The descriptor of the file that the name leads to now, opened once; -1 with errno set where there is none.
int descriptor_of(OPENED_FILES& opened, const std::string& file, const FILE_ID& named) {
    if (const auto known = opened.descriptors.find(named); known != opened.descriptors.end()) {
        return known->second;
    }
    // Never waits on a pipe put in its place meanwhile, nor takes a terminal as its own.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        return -1;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    // Another file that replaced the one named meanwhile is kept as well; the next attempt finds it by its name.
    const FILE_ID actual = id_of(status);
    if (const auto known = opened.descriptors.find(actual); known != opened.descriptors.end()) {
        ::close(descriptor);  // the process held another descriptor of that file all along, with its locks
        return known->second;
    }
    opened.descriptors.emplace(actual, descriptor);
    return descriptor;
}

enum class ATTEMPT { LOCKED, NO_FILE, BUSY, FAILED };

// One attempt, under the lock of the process's files. The lock rests on the file that the name leads to once it is
// taken, also where a holder replaced the file while this attempt opened it.
ATTEMPT lock_file(const std::string& file, int& descriptor) {
    OPENED_FILES& opened = opened_files();
    const std::scoped_lock lock(opened.mutex);
    forget_the_parents(opened);
    close_unnamed(opened);
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) {
        return ATTEMPT::NO_FILE;
    }
    if (opened.held.contains(id_of(named))) {
        return ATTEMPT::BUSY;
    }
    const int candidate = descriptor_of(opened, file, id_of(named));
    if (candidate < 0) {
        return ATTEMPT::NO_FILE;  // a file that cannot be read is guarded by its name alone
    }
    struct stat status {};
    if (::fstat(candidate, &status) != 0) {
        return ATTEMPT::FAILED;
    }
    if (id_of(status) != id_of(named) || opened.held.contains(id_of(status))) {
        return ATTEMPT::BUSY;
    }
    if (::flock(candidate, LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK || errno == EINTR ? ATTEMPT::BUSY : ATTEMPT::FAILED;
    }
    struct stat now {};
    if (::stat(file.c_str(), &now) != 0 || id_of(now) != id_of(status)) {
        // Replaced after the lock was taken: the holder let go of a file that the name no longer leads to.
        ::flock(candidate, LOCK_UN);
        return ATTEMPT::BUSY;
    }
    opened.held.insert(id_of(status));
    descriptor = candidate;
    return ATTEMPT::LOCKED;
}

void release_file(int& descriptor) {
    if (descriptor < 0) {
        return;
    }
    OPENED_FILES& opened = opened_files();
    const std::scoped_lock lock(opened.mutex);
    if (opened.owner != ::getpid()) {
        descriptor = -1;  // the parent's lock, which stays the parent's
        return;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) == 0) {
        opened.held.erase(id_of(status));
    }
    ::flock(descriptor, LOCK_UN);  // the descriptor itself stays open for the next lock
    descriptor = -1;
    close_unnamed(opened);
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
