#include "trelk/nuk/osi/osi_lock_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

#include "trelk/nuk/osi/internal/osi_fault_point.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_file_resolver.h"

namespace {

// The descriptors that carry this process's locks, which a child of fork() closes at once.
struct HELD_LOCKS {
    std::mutex mutex;
    std::set<int> descriptors;
};

HELD_LOCKS& held_locks();

void before_fork() {
    held_locks().mutex.lock();
}

void after_fork_in_parent() {
    held_locks().mutex.unlock();
}

void after_fork_in_child() {
    HELD_LOCKS& held = held_locks();
    for (const int descriptor : held.descriptors) {
        close(descriptor);
    }
    held.descriptors.clear();
    held.mutex.unlock();
}

// Never destroyed: a lock may still be released while the process ends.
HELD_LOCKS& held_locks() {
    static HELD_LOCKS* const held = [] {
        auto* locks = new HELD_LOCKS;
        pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child);
        return locks;
    }();
    return *held;
}

enum class NAMING { SAME, OTHER, FAILED };

// Whether the name still leads to the open file, with its links followed or as it stands. OTHER where it leads
// nowhere now.
NAMING naming(const std::string& path, int descriptor, bool follow) {
    struct stat named {};
    struct stat opened {};
    if ((follow ? stat(path.c_str(), &named) : lstat(path.c_str(), &named)) != 0) {
        return errno == ENOENT ? NAMING::OTHER : NAMING::FAILED;
    }
    if (fstat(descriptor, &opened) != 0) {
        return NAMING::FAILED;
    }
    return named.st_dev == opened.st_dev && named.st_ino == opened.st_ino ? NAMING::SAME : NAMING::OTHER;
}

OSI_LOCK_DESCRIPTOR open_with(const std::string& path, int flags, mode_t mode = 0) {
    if (osi_fault_fails(OSI_FAULT_OPEN)) {
        return {};
    }
    // Never waits for the other end of a pipe, nor takes a terminal as the process's own.
    return OSI_LOCK_DESCRIPTOR([&] {
        return OSI_DESCRIPTOR(
            static_cast<int>(TEMP_FAILURE_RETRY(open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode))));
    });
}

std::string directory_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool is_regular(const OSI_LOCK_DESCRIPTOR& file) {
    struct stat status {};
    return fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode);
}

OSI_LOCK_DESCRIPTOR open_existing(OSI_LOCK_FILE::ROLE role, const std::string& native_path) {
    // Without O_CREAT: in a sticky directory the kernel may refuse that on another user's file, whatever its mode.
    if (role == OSI_LOCK_FILE::ROLE::LOCK_FILE) {
        return open_with(native_path, O_RDWR | O_NOFOLLOW);
    }
    // A data file's name is where its links end, so a link found there now was put there since.
    if (OSI_LOCK_DESCRIPTOR file = open_with(native_path, O_RDWR | O_NOFOLLOW);
        file || (errno != EACCES && errno != EROFS)) {
        return file;
    }
    return open_with(native_path, O_RDONLY | O_NOFOLLOW);
}

// Fails with EEXIST where another process made the file first.
OSI_LOCK_DESCRIPTOR make(OSI_LOCK_FILE::ROLE role, const std::string& native_path, bool& locked, bool& made) {
    if (role == OSI_LOCK_FILE::ROLE::DATA_FILE) {
        OSI_LOCK_DESCRIPTOR file = open_with(native_path, O_RDWR | O_CREAT | O_EXCL, DEFFILEMODE);
        made = static_cast<bool>(file);
        return file;
    }
    // Locked and open to everyone before it has a name, so that nobody ever finds it otherwise.
    OSI_LOCK_DESCRIPTOR file = open_with(directory_of(native_path), O_TMPFILE | O_RDWR, DEFFILEMODE);
    if (file && osi_set_permissions(file.get(), DEFFILEMODE) && osi_lock_open_file(file.get(), {})) {
        if (osi_name_anonymous_file(file.get(), native_path)) {
            locked = true;
            return file;
        }
        if (errno == EEXIST) {
            return {};
        }
    }
    // A file system without nameless files: another process may open the file before its mode is set.
    file = open_with(native_path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, DEFFILEMODE);
    if (file && !osi_set_permissions(file.get(), DEFFILEMODE)) {
        return {};
    }
    return file;
}

}  // namespace

OSI_LOCK_DESCRIPTOR::OSI_LOCK_DESCRIPTOR(const std::function<OSI_DESCRIPTOR()>& open) {
    HELD_LOCKS& held = held_locks();
    const std::scoped_lock lock(held.mutex);
    m_file = open();
    if (m_file) {
        held.descriptors.insert(m_file.get());
        m_owner = getpid();
    }
}

OSI_LOCK_DESCRIPTOR::OSI_LOCK_DESCRIPTOR(OSI_LOCK_DESCRIPTOR&& other) noexcept
    : m_file(std::move(other.m_file)), m_owner(std::exchange(other.m_owner, 0)) {}

OSI_LOCK_DESCRIPTOR& OSI_LOCK_DESCRIPTOR::operator=(OSI_LOCK_DESCRIPTOR&& other) noexcept {
    if (this != &other) {
        reset();
        m_file = std::move(other.m_file);
        m_owner = std::exchange(other.m_owner, 0);
    }
    return *this;
}

OSI_LOCK_DESCRIPTOR::operator bool() const {
    return m_file && m_owner == getpid();
}

void OSI_LOCK_DESCRIPTOR::reset() {
    if (!m_file) {
        return;
    }
    if (m_owner != getpid()) {
        (void)m_file.release();  // the parent's, which the fork closed here
        return;
    }
    const int error = errno;
    HELD_LOCKS& held = held_locks();
    const std::scoped_lock lock(held.mutex);
    held.descriptors.erase(m_file.get());
    m_file.reset();
    errno = error;
}

OSI_LOCK_FILE::OSI_LOCK_FILE(OSI_LOCK_FILE&& other) noexcept
    : m_role(other.m_role),
      m_file(std::move(other.m_file)),
      m_native_path(std::move(other.m_native_path)),
      m_made(other.m_made) {}

OSI_LOCK_FILE& OSI_LOCK_FILE::operator=(OSI_LOCK_FILE&& other) noexcept {
    if (this != &other) {
        unlock();
        m_role = other.m_role;
        m_file = std::move(other.m_file);
        m_native_path = std::move(other.m_native_path);
        m_made = other.m_made;
    }
    return *this;
}

bool OSI_LOCK_FILE::is_locked() const {
    return static_cast<bool>(m_file);
}

OSI_LOCK_FILE::RESULT OSI_LOCK_FILE::lock(const std::string& native_path, OSI_DEADLINE deadline) {
    unlock();
    const bool block = deadline == OSI_NO_DEADLINE;
    STEP step = STEP::BUSY;
    const bool done = osi_wait_until(deadline, [&] {
        do {
            step = attempt(native_path, block);
        } while (step == STEP::AGAIN);
        return step != STEP::BUSY;
    });
    switch (done ? step : STEP::BUSY) {
        case STEP::LOCKED:
            return RESULT::LOCKED;
        case STEP::NOT_REGULAR:
            return RESULT::NOT_REGULAR;
        case STEP::FAILED:
            return RESULT::FAILED;
        default:
            errno = EWOULDBLOCK;
            return RESULT::BUSY;
    }
}

OSI_LOCK_FILE::STEP OSI_LOCK_FILE::attempt(const std::string& native_path, bool block) {
    m_made = false;
    bool locked = false;
    // A data file is reached through its links as every store reaches its file (a link to one not made yet has it
    // made behind it, as ">>" does); a lock file is never a link.
    std::string path = native_path;
    if (m_role == ROLE::DATA_FILE) {
        const std::optional<OSI_RESOLVED_NAME> resolved = osi_resolve_name(native_path);
        if (!resolved) {
            return STEP::FAILED;
        }
        if (resolved->kind == OSI_FILE_KIND::DIRECTORY) {
            errno = EISDIR;
            return STEP::FAILED;
        }
        if (resolved->kind != OSI_FILE_KIND::REGULAR && resolved->kind != OSI_FILE_KIND::MISSING) {
            return STEP::NOT_REGULAR;
        }
        path = resolved->end;
    }
    OSI_LOCK_DESCRIPTOR file = open_existing(m_role, path);
    if (!file && errno == ENOENT) {
        file = make(m_role, path, locked, m_made);
        if (!file) {
            return errno == EEXIST ? STEP::AGAIN : STEP::FAILED;
        }
    } else if (!file) {
        return STEP::FAILED;
    }
    if (!is_regular(file)) {
        if (m_role == ROLE::DATA_FILE) {
            return STEP::NOT_REGULAR;
        }
        errno = EINVAL;
        return STEP::FAILED;
    }
    if (!locked && !osi_lock_open_file_until(file.get(), block ? OSI_NO_DEADLINE : OSI_DEADLINE::min())) {
        return errno == EWOULDBLOCK ? STEP::BUSY : STEP::FAILED;
    }
    switch (naming(native_path, file.get(), /*follow=*/m_role == ROLE::DATA_FILE)) {
        case NAMING::SAME:
            m_file = std::move(file);
            m_native_path = path;
            return STEP::LOCKED;
        case NAMING::OTHER:
            return STEP::AGAIN;  // its holder removed or replaced it between the open and the lock
        default:
            return STEP::FAILED;
    }
}

void OSI_LOCK_FILE::unlock() {
    if (!m_file) {
        m_file.reset();  // in a child of fork(): the parent's, which the fork closed here
        return;
    }
    // Removed while still locked, so that nobody holds the name meanwhile; a waiter on the old file finds it gone.
    bool remove = naming(m_native_path, m_file.get(), /*follow=*/false) == NAMING::SAME;
    if (m_role == ROLE::DATA_FILE) {
        remove = remove && m_made && osi_file_size(m_file.get()) == 0U;
    }
    if (remove) {
        unlink(m_native_path.c_str());
    }
    m_file.reset();
    m_made = false;
}
