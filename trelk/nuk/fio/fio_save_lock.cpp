#include "trelk/nuk/fio/fio_save_lock.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

bool leads_to(const std::string& native, int descriptor) {
    const std::optional<OSI_RESOLVED_NAME> again = osi_resolve_name(native);
    return again && again->kind == OSI_FILE_KIND::REGULAR && again->is_same_file(descriptor);
}

}  // namespace

std::optional<FIO_SAVE_LOCK> FIO_SAVE_LOCK::take(const std::string& path, OSI_STORE store,
                                                 std::chrono::milliseconds limit) {
    const std::string native = osi_native_path(path);
    const OSI_DEADLINE deadline = osi_deadline_after(limit);
    for (;;) {
        std::optional<OSI_RESOLVED_NAME> resolved = osi_resolve_name(native);
        if (!resolved) {
            return std::nullopt;
        }
        const OSI_FILE_ACTION action = osi_store_action(store, resolved->kind);
        if (action == OSI_FILE_ACTION::REFUSE) {
            errno = resolved->kind == OSI_FILE_KIND::DIRECTORY ? EISDIR : EINVAL;
            return std::nullopt;
        }
        if (resolved->kind != OSI_FILE_KIND::REGULAR && resolved->kind != OSI_FILE_KIND::MISSING) {
            return FIO_SAVE_LOCK(std::move(*resolved), {}, false);
        }
        // Opened for writing, which a lock on a part of a file needs; the save replaces the file in any case.
        OSI_LOCK_DESCRIPTOR file(
            [&] { return osi_open_resolved_for_writing(*resolved, /*append=*/true, 0666, /*also_read=*/true); });
        if (!file) {
            if (errno == ESTALE && std::chrono::steady_clock::now() < deadline) {
                continue;  // replaced or made since it was resolved
            }
            return std::nullopt;
        }
        const bool made = resolved->kind == OSI_FILE_KIND::MISSING;
        if (!osi_lock_open_file_until(file.get(), deadline)) {
            errno = errno == EWOULDBLOCK ? ETIMEDOUT : errno;
            return std::nullopt;
        }
        if (leads_to(native, file.get())) {
            if (made) {
                resolved = osi_resolve_name(native);  // with the inode of the file just made
            }
            if (resolved) {
                return FIO_SAVE_LOCK(std::move(*resolved), std::move(file), made);
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = ETIMEDOUT;
            return std::nullopt;
        }
    }
}

FIO_SAVE_LOCK::FIO_SAVE_LOCK(OSI_RESOLVED_NAME resolved, OSI_LOCK_DESCRIPTOR file, bool made)
    : m_resolved(std::move(resolved)), m_file(std::move(file)), m_made(made) {}

FIO_SAVE_LOCK::FIO_SAVE_LOCK(FIO_SAVE_LOCK&& other) noexcept
    : m_resolved(std::move(other.m_resolved)),
      m_file(std::move(other.m_file)),
      m_made(std::exchange(other.m_made, false)) {}

FIO_SAVE_LOCK::~FIO_SAVE_LOCK() {
    const int error = errno;
    // Removed while the lock is held, so that no other save has begun to use it.
    if (m_made && m_file && leads_to(m_resolved.end, m_file.get())) {
        const std::optional<uint64_t> size = osi_file_size(m_file.get());
        if (size && *size == 0) {
            osi_remove_file_at(OSI_CURRENT_DIRECTORY, m_resolved.end);
        }
    }
    errno = error;
}
