#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "trelk/nuk/osi/internal/osi_fault_point.h"
#include "trelk/nuk/osi/osi_lock_file.h"

namespace {

OSI_DESCRIPTOR open_with(const std::string& path, int flags) {
    flags |= O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    if (osi_fault_fails(OSI_FAULT_OPEN)) {
        return {};
    }
    return OSI_DESCRIPTOR(TEMP_FAILURE_RETRY(open(path.c_str(), flags, DEFFILEMODE)));
}

// Network file systems lock only what is open for writing, but another user's file may be only readable. In a sticky
// directory such as /tmp the kernel may also refuse O_CREAT on it, whatever its mode.
OSI_DESCRIPTOR open_lock_file(const std::string& path) {
    if (OSI_DESCRIPTOR file = open_with(path, O_RDWR | O_CREAT); file || errno != EACCES) {
        return file;
    }
    if (OSI_DESCRIPTOR file = open_with(path, O_RDONLY); file || errno != ENOENT) {
        return file;
    }
    return open_with(path, O_RDONLY | O_CREAT);  // its owner has just removed it, or the directory is closed to us
}

bool names_same_file(const std::string& path, const OSI_DESCRIPTOR& file) {
    struct stat named;
    struct stat opened;
    return lstat(path.c_str(), &named) == 0 && fstat(file.get(), &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

}  // namespace

OSI_LOCK_FILE& OSI_LOCK_FILE::operator=(OSI_LOCK_FILE&& other) noexcept {
    if (this != &other) {
        unlock();
        m_file = std::move(other.m_file);
        m_native_path = std::move(other.m_native_path);
    }
    return *this;
}

OSI_LOCK_FILE::RESULT OSI_LOCK_FILE::try_lock(const std::string& native_path) {
    unlock();
    while (OSI_DESCRIPTOR file = open_lock_file(native_path)) {
        if (TEMP_FAILURE_RETRY(flock(file.get(), LOCK_EX | LOCK_NB)) != 0) {
            return errno == EWOULDBLOCK ? RESULT::BUSY : RESULT::FAILED;
        }
        // The last owner may have removed the file since it was opened, and a lock on that one excludes nobody.
        if (names_same_file(native_path, file)) {
            m_native_path = native_path;
            m_file = std::move(file);
            return RESULT::LOCKED;
        }
    }
    return RESULT::FAILED;
}

void OSI_LOCK_FILE::unlock() {
    if (m_file) {
        // Removed while still locked: afterwards the name may be another owner's.
        if (names_same_file(m_native_path, m_file)) {
            unlink(m_native_path.c_str());
        }
        m_file.reset();
    }
}
