#include "trelk/nuk/pdb/internal/pdb_system.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_sys.h"

namespace {

bool exists_but_refuses(const std::string& path, int access) {
    const std::string native = osi_native_path(path);
    return faccessat(AT_FDCWD, native.c_str(), F_OK, AT_EACCESS) == 0 &&
           faccessat(AT_FDCWD, native.c_str(), access, AT_EACCESS) != 0;
}

// 0 when it is not known.
uintptr_t lowest_stack_address() {
    pthread_attr_t attributes;
    void* lowest = nullptr;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        size_t size = 0;
        pthread_attr_getstack(&attributes, &lowest, &size);
        pthread_attr_destroy(&attributes);
    }
    return reinterpret_cast<uintptr_t>(lowest);
}

}  // namespace

std::optional<size_t> pdb_read_at(const OSI_DESCRIPTOR& file, uint64_t position, std::span<std::byte> buffer) {
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t count =
            pread(file.get(), &buffer[done], buffer.size() - done, static_cast<off_t>(position + done));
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

bool pdb_seek(const OSI_DESCRIPTOR& file, uint64_t position) {
    return lseek(file.get(), static_cast<off_t>(position), SEEK_SET) >= 0;
}

bool pdb_sync(const OSI_DESCRIPTOR& file) {
    return TEMP_FAILURE_RETRY(fsync(file.get())) == 0;
}

bool pdb_close(OSI_DESCRIPTOR& file) {
    return close(file.release()) == 0 || errno == EINTR;
}

void pdb_sync_directory(const std::string& directory) {
    const OSI_DESCRIPTOR entries(osi_open(directory.c_str(), OSI_O_RDONLY | OSI_O_OBTAIN_DIR | OSI_O_NOINHERIT, 0));
    if (entries) {
        pdb_sync(entries);
    }
}

bool pdb_is_unsearchable(const std::string& directory) {
    return exists_but_refuses(directory, X_OK);
}

bool pdb_is_write_protected(const std::string& path) {
    struct stat status {};
    return osi_status(path.c_str(), &status) == 0 &&
           ((status.st_mode & S_IWUSR) == 0 || exists_but_refuses(path, W_OK));
}

bool pdb_stack_is_low() {
    constexpr uintptr_t RESERVE = 64 << 10;  // enough to make and throw an error
    thread_local const uintptr_t lowest = lowest_stack_address();
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) - lowest < RESERVE;
}
