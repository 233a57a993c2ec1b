// Reading, positioning, syncing and closing open files, and asking what this process may do with a named one.
// Names are native names (see osi_native_path). They keep no state, so any thread may call them; failure sets errno.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_export.h"
#include "trelk/nuk/osi/osi_wait.h"

// Reads from the given position, without moving the file's own, until the buffer is full or the file ends, through
// interruptions and short reads. Returns the count, or nothing when a read fails.
OSI_EXPORT std::optional<size_t> osi_read_at(int descriptor, uint64_t position, std::span<std::byte> buffer);

// The size of the open file, whatever name it has now.
OSI_EXPORT std::optional<uint64_t> osi_file_size(int descriptor);

// Moves the file's position to an offset from its start.
OSI_EXPORT bool osi_seek(int descriptor, uint64_t position);

// Cuts the file, or lengthens it with zeros, to the size. A fault injected into writes fails it as well.
OSI_EXPORT bool osi_set_size(int descriptor, uint64_t size);

// Locks the open file against every other open of it, by whatever name, hard links included, in this process or in
// another, waiting until the deadline; OSI_NO_DEADLINE waits for as long as it takes, without polling. False with
// EWOULDBLOCK when the wait is over, with another errno when the file cannot be locked.
//
// The lock is the open file's own: every descriptor of this one open shares it (duplicates, and the copies that a
// child of fork() is given), and it ends with osi_unlock_open_file or when the last of them is closed, so a killed
// owner blocks nobody and a save costs no descriptor once it is done. Closing another descriptor of the same file,
// in this process too, leaves it alone. A descriptor open for writing takes it exclusive; one open for reading only,
// shared: that excludes the exclusive locks of others, but not each other. It lies on one byte far beyond the end of
// any file, so that it and the record locks of a database engine on the same file leave each other alone, while a
// lock of the whole file by another program excludes it.
OSI_EXPORT bool osi_lock_open_file_until(int descriptor, OSI_DEADLINE deadline);

// The same, with a time limit counted from now; zero makes one attempt.
OSI_EXPORT bool osi_lock_open_file(int descriptor, std::chrono::milliseconds limit);

// Gives up the lock of the open file for every descriptor of it, which stay open.
OSI_EXPORT bool osi_unlock_open_file(int descriptor);

// Waits until the file's data and size are on the disk.
OSI_EXPORT bool osi_sync(int descriptor);

// Closes the descriptor, which the object no longer holds afterwards, whatever the result. An interrupted close has
// closed the descriptor all the same and counts as done.
OSI_EXPORT bool osi_close(OSI_DESCRIPTOR& file);

// Makes the changes to a directory's entries (a rename, a new or removed file) durable, where its file system can.
// A directory that cannot be opened or synced is left as it is.
OSI_EXPORT void osi_sync_directory(const std::string& native);

enum class OSI_ACCESS { EXISTS, READ, WRITE, SEARCH };

// Whether this process, with its effective user and groups, could do that with the file: EXISTS asks only whether the
// name leads anywhere, following links; SEARCH is the right to look up names in a directory.
OSI_EXPORT bool osi_may_access(const std::string& native, OSI_ACCESS access);
