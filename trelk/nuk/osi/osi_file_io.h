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

// Reads from the given position, without moving the file's own, until the buffer is full or the file ends, through
// interruptions and short reads. Returns the count, or nothing when a read fails.
OSI_EXPORT std::optional<size_t> osi_read_at(int descriptor, uint64_t position, std::span<std::byte> buffer);

// The size of the open file, whatever name it has now.
OSI_EXPORT std::optional<uint64_t> osi_file_size(int descriptor);

// Moves the file's position to an offset from its start.
OSI_EXPORT bool osi_seek(int descriptor, uint64_t position);

// Cuts the file, or lengthens it with zeros, to the size. A fault injected into writes fails it as well.
OSI_EXPORT bool osi_set_size(int descriptor, uint64_t size);

// Locks the open file against every other open of it, by whatever name, in this process or in another, waiting up
// to the limit; false with EWOULDBLOCK when the wait is over. The lock goes with the last descriptor of this open, so
// a killed owner blocks nobody. Only a regular file or a directory can be locked.
OSI_EXPORT bool osi_lock_open_file(int descriptor, std::chrono::milliseconds limit);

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
