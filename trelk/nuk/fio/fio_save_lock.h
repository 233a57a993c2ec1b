#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "trelk/nuk/fio/fio_export.h"
#include "trelk/nuk/osi/osi_lock_file.h"
#include "trelk/nuk/osi/osi_native_file_resolver.h"

// Keeps other saves of one file out while this one reads, changes and replaces it, in this process or in another, by
// whatever name they reach the file: links to it or to its directory, hard links, other spellings. The lock is on
// the open file (see osi_lock_open_file), so it dies with its descriptor, a killed holder blocks nobody, and it costs
// no descriptor after the save. A child of fork() keeps nothing of it (see OSI_LOCK_DESCRIPTOR), so a worker forked
// during a save holds up no later one. A lock taken on a file that the name no longer leads to (one that another save
// has just replaced) guards nothing, so the name is resolved again after the lock is taken, and the lock taken anew
// until the two agree.
//
//     std::optional<FIO_SAVE_LOCK> lock = FIO_SAVE_LOCK::take("settings.ini", OSI_STORE::SETTINGS, 10s);
//     if (!lock) { ... std::strerror(errno) ... }
//     ... read, change, FIO_FILE_REPLACEMENT ...
//
// A file that is missing is made, empty, to carry the lock; when the save does not replace it, the lock removes it
// again. A pipe, a terminal or a device keeps nothing to read back and takes no lock: such a lock holds nothing and
// says so with in_place(). A kind that the store's row refuses fails with EINVAL (EISDIR for a directory). Not
// thread-safe: each save takes a lock of its own.
class FIO_EXPORT FIO_SAVE_LOCK {
public:
    // Fails with ETIMEDOUT when another save holds the file for longer than the limit, and with the errors of the
    // resolver (ELOOP, EACCES) and of the open.
    static std::optional<FIO_SAVE_LOCK> take(const std::string& path, OSI_STORE store, std::chrono::milliseconds limit);

    FIO_SAVE_LOCK(FIO_SAVE_LOCK&& other) noexcept;
    FIO_SAVE_LOCK& operator=(FIO_SAVE_LOCK&&) = delete;
    ~FIO_SAVE_LOCK();

    // True when the file is no regular one and nothing is locked.
    [[nodiscard]] bool in_place() const { return !m_file; }
    // What the name led to when the lock was taken.
    const OSI_RESOLVED_NAME& resolved() const { return m_resolved; }

private:
    FIO_SAVE_LOCK(OSI_RESOLVED_NAME resolved, OSI_LOCK_DESCRIPTOR file, bool made);

    OSI_RESOLVED_NAME m_resolved;
    OSI_LOCK_DESCRIPTOR m_file;  // closing it releases the lock
    bool m_made;                 // the lock made the file, which is removed if it is still the empty one
};
