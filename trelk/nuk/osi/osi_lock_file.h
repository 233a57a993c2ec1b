#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_wait.h"

// A descriptor that carries a lock on its open file (see osi_lock_open_file). A child of fork() shares the open files
// of its parent, and with them their locks, so a child that lives on would keep the lock after its parent let go of
// it or ended: the child's copy is closed at the fork instead, which leaves the parent's lock alone. In the child the
// object then holds nothing and closes nothing. The copy is kept out of a child from the moment it is opened. The
// child closes it as it begins, so until then it shares the lock: a lock let go just after a fork may still be held
// for that moment, which any wait with a time-out rides out.
//
//     OSI_LOCK_DESCRIPTOR file([&] { return OSI_DESCRIPTOR(open(...)); });
//     if (file && osi_lock_open_file(file.get(), limit)) { ... }
class OSI_EXPORT OSI_LOCK_DESCRIPTOR {
public:
    OSI_LOCK_DESCRIPTOR() = default;
    // Calls `open` while no fork can come between it and the table of descriptors to close in a child. `open` must
    // not wait on anything that may take long (a fork in another thread waits for it), and must not fork.
    explicit OSI_LOCK_DESCRIPTOR(const std::function<OSI_DESCRIPTOR()>& open);
    OSI_LOCK_DESCRIPTOR(OSI_LOCK_DESCRIPTOR&& other) noexcept;
    OSI_LOCK_DESCRIPTOR& operator=(OSI_LOCK_DESCRIPTOR&& other) noexcept;
    ~OSI_LOCK_DESCRIPTOR() { reset(); }

    // Open, in the process that opened it.
    explicit operator bool() const;
    // The descriptor, for the process that opened it: in a child its number is closed, or another file's by now.
    [[nodiscard]] int get() const { return m_file.get(); }
    // Closes it, which releases its lock, and leaves errno as it was. In a child of fork() it only forgets it.
    void reset();

private:
    OSI_DESCRIPTOR m_file;
    pid_t m_owner = 0;
};

// An exclusive lock on a file by its name, held as the lock of one open of the file (see osi_lock_open_file): every
// name of the file shares it, hard links included, and two objects exclude each other in one process as in two. It
// ends with unlock(), with the object or with the process, so a killed owner blocks nobody. A child of fork() neither
// keeps nor frees its parent's lock: the child's copy of the descriptor is closed at the fork, and in the child the
// object holds nothing.
//
// Once taken, a lock is checked to rest on the file that the name leads to: where its holder removed or replaced the
// file meanwhile, the attempt begins again on the file that is there now.
//
// Not thread-safe: each thread uses an object of its own.
class OSI_EXPORT OSI_LOCK_FILE {
public:
    enum class ROLE {
        // A file that exists for the lock alone; a link in its place is refused. A missing one is made readable and
        // writable by everyone, whatever the umask, so that any user who can reach it can take the lock after a
        // killed owner, and it is already locked when it appears under its name. The unlock removes it where it may;
        // one that stays behind (its owner was killed, or another user's file in a sticky directory) blocks nobody.
        LOCK_FILE,
        // A file of data, reached through its links as the resolver follows them (another user's link in a shared
        // directory fails with EACCES). A missing one is made empty, with the mode that any new file gets, also
        // behind a link to it; the unlock removes it again while it is still that empty file. A file that this process
        // may only
        // read is locked shared, which keeps out the writers, who lock exclusively.
        DATA_FILE,
    };

    enum class RESULT {
        LOCKED,
        BUSY,         // somebody else held it until the deadline
        NOT_REGULAR,  // a DATA_FILE that is a pipe, a device or a directory: nothing is locked
        FAILED,       // the file cannot be made, opened or locked; errno tells why
    };

    explicit OSI_LOCK_FILE(ROLE role = ROLE::LOCK_FILE) : m_role(role) {}
    OSI_LOCK_FILE(OSI_LOCK_FILE&& other) noexcept;
    OSI_LOCK_FILE& operator=(OSI_LOCK_FILE&& other) noexcept;
    ~OSI_LOCK_FILE() { unlock(); }

    // Locks the file of the native path (see osi_native_path), waiting until the deadline; OSI_NO_DEADLINE waits
    // as long as it takes, without polling. A lock that this object held before is released first.
    [[nodiscard]] RESULT lock(const std::string& native_path, OSI_DEADLINE deadline);

    // One attempt.
    [[nodiscard]] RESULT try_lock(const std::string& native_path) { return lock(native_path, OSI_DEADLINE::min()); }

    // Releases the lock, if it is held, removing the file as the role says. Touches nothing on disk in a process
    // that does not hold the lock.
    void unlock();

    [[nodiscard]] bool is_locked() const;

private:
    enum class STEP { LOCKED, BUSY, AGAIN, NOT_REGULAR, FAILED };

    STEP attempt(const std::string& native_path, bool block);

    ROLE m_role;
    OSI_LOCK_DESCRIPTOR m_file;  // locked while it is open
    std::string m_native_path;   // of a DATA_FILE, where its links end
    bool m_made = false;         // a DATA_FILE that this lock made
};
