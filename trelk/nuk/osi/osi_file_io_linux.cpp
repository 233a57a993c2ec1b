#include "trelk/nuk/osi/osi_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "trelk/nuk/osi/internal/osi_fault_point.h"

std::optional<size_t> osi_read_at(int descriptor, uint64_t position, std::span<std::byte> buffer) {
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t count =
            pread(descriptor, &buffer[done], buffer.size() - done, static_cast<off_t>(position + done));
        if (count > 0) {
            done += static_cast<size_t>(count);
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            return std::nullopt;
        }
    }
    return done;
}

std::optional<uint64_t> osi_file_size(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(status.st_size);
}

bool osi_seek(int descriptor, uint64_t position) {
    return lseek(descriptor, static_cast<off_t>(position), SEEK_SET) >= 0;
}

bool osi_set_size(int descriptor, uint64_t size) {
    if (osi_fault_fails(OSI_FAULT_WRITE)) {
        return false;
    }
    return TEMP_FAILURE_RETRY(ftruncate(descriptor, static_cast<off_t>(size))) == 0;
}

namespace {

// One byte far beyond the end of any file: the record locks that others take on the file's data, such as a database
// engine's, neither stand in its way nor are stood in the way of, while a lock of the whole file still excludes it.
constexpr off_t LOCK_BYTE = std::numeric_limits<off_t>::max() - 1;

struct flock lock_byte(int descriptor, bool unlock = false) {
    struct flock range {};
    if (unlock) {
        range.l_type = F_UNLCK;
    } else {
        const int flags = fcntl(descriptor, F_GETFL);
        range.l_type = flags >= 0 && (flags & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
    }
    range.l_whence = SEEK_SET;
    range.l_start = LOCK_BYTE;
    range.l_len = 1;
    return range;
}

// One attempt: true when locked; false with EWOULDBLOCK while another open holds it.
bool try_lock(int descriptor) {
    struct flock range = lock_byte(descriptor);
    if (TEMP_FAILURE_RETRY(fcntl(descriptor, F_OFD_SETLK, &range)) == 0) {
        return true;
    }
    if (errno == EACCES) {
        errno = EWOULDBLOCK;  // some file systems say so for a lock that is held
    }
    return false;
}

}  // namespace

bool osi_lock_open_file_until(int descriptor, OSI_DEADLINE deadline) {
    if (deadline == OSI_NO_DEADLINE) {
        struct flock range = lock_byte(descriptor);
        return TEMP_FAILURE_RETRY(fcntl(descriptor, F_OFD_SETLKW, &range)) == 0;
    }
    int error = 0;
    const bool done = osi_wait_until(deadline, [&] {
        error = try_lock(descriptor) ? 0 : errno;
        return error != EWOULDBLOCK;
    });
    errno = done ? error : EWOULDBLOCK;
    return done && error == 0;
}

bool osi_lock_open_file(int descriptor, std::chrono::milliseconds limit) {
    return osi_lock_open_file_until(descriptor, osi_deadline_after(limit));
}

bool osi_unlock_open_file(int descriptor) {
    struct flock range = lock_byte(descriptor, /*unlock=*/true);
    return TEMP_FAILURE_RETRY(fcntl(descriptor, F_OFD_SETLK, &range)) == 0;
}

bool osi_sync(int descriptor) {
    if (osi_fault_fails(OSI_FAULT_SYNC)) {
        return false;
    }
    return TEMP_FAILURE_RETRY(fsync(descriptor)) == 0;
}

bool osi_close(OSI_DESCRIPTOR& file) {
    // Linux releases the descriptor before it reports EINTR, so trying again could close another thread's new one.
    const int descriptor = file.release();
    if (osi_fault_fails(OSI_FAULT_CLOSE)) {
        const int error = errno;
        close(descriptor);  // a failed close has released the descriptor all the same
        errno = error;
        return false;
    }
    return close(descriptor) == 0 || errno == EINTR;
}

void osi_sync_directory(const std::string& native) {
    if (osi_fault_fails(OSI_FAULT_OPEN)) {
        return;
    }
    if (const OSI_DESCRIPTOR directory{open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)}) {
        osi_sync(directory.get());
    }
}

bool osi_may_access(const std::string& native, OSI_ACCESS access) {
    constexpr int MODES[] = {F_OK, R_OK, W_OK, X_OK};
    return faccessat(AT_FDCWD, native.c_str(), MODES[static_cast<int>(access)], AT_EACCESS) == 0;
}
