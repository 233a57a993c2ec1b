#include "trelk/nuk/osi/osi_native_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "trelk/nuk/osi/internal/osi_fault_point.h"

static_assert(OSI_CURRENT_DIRECTORY == AT_FDCWD);

namespace {

constexpr size_t KERNEL_BLOCK_SIZE = size_t{1} << 30;
constexpr size_t BUFFER_SIZE = size_t{128} << 10;

int status_flags(OSI_LINKS links) {
    return links == OSI_LINKS::KEEP ? AT_SYMLINK_NOFOLLOW : 0;
}

int64_t seconds_of(const statx_timestamp& time) {
    return time.tv_sec;
}

}  // namespace

std::optional<struct stat> osi_status_at(int directory, const std::string& name, OSI_LINKS links) {
    struct stat status {};
    if (fstatat(directory, name.c_str(), &status, status_flags(links)) != 0) {
        return std::nullopt;
    }
    return status;
}

std::optional<struct stat> osi_status_of(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return std::nullopt;
    }
    return status;
}

std::optional<OSI_FILE_FACTS> osi_describe(const std::string& native) {
    constexpr unsigned WANTED = STATX_BASIC_STATS | STATX_BTIME;
    struct statx status {};
    if (statx(AT_FDCWD, native.c_str(), 0, WANTED, &status) != 0 &&
        statx(AT_FDCWD, native.c_str(), AT_SYMLINK_NOFOLLOW, WANTED, &status) != 0) {
        return std::nullopt;
    }
    return OSI_FILE_FACTS{
        .mode = status.stx_mode,
        .size = status.stx_size,
        .created = seconds_of((status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime : status.stx_ctime),
        .accessed = seconds_of(status.stx_atime),
        .modified = seconds_of(status.stx_mtime),
    };
}

bool osi_make_directory(const std::string& native) {
    return mkdir(native.c_str(), ACCESSPERMS) == 0;
}

bool osi_remove_file_at(int directory, const std::string& name) {
    if (osi_fault_fails(OSI_FAULT_UNLINK)) {
        return false;
    }
    return unlinkat(directory, name.c_str(), 0) == 0;
}

bool osi_remove_directory_at(int directory, const std::string& name) {
    return unlinkat(directory, name.c_str(), AT_REMOVEDIR) == 0;
}

bool osi_rename(const std::string& from, const std::string& to, OSI_TARGET target) {
    if (osi_fault_fails(OSI_FAULT_RENAME)) {
        return false;
    }
    if (target == OSI_TARGET::REPLACE) {
        return std::rename(from.c_str(), to.c_str()) == 0;
    }
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL) {
        return false;
    }
    // Network file systems do not know the flag.
    if (osi_status_at(AT_FDCWD, to, OSI_LINKS::KEEP)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

OSI_DESCRIPTOR osi_open_anonymous_file(const std::string& native_directory, mode_t mode) {
    if (osi_fault_fails(OSI_FAULT_OPEN)) {
        return {};
    }
    if (g_osi_refuses_anonymous_files.load(std::memory_order_relaxed)) {
        errno = EOPNOTSUPP;
        return {};
    }
    const char* directory = native_directory.empty() ? "." : native_directory.c_str();
    return OSI_DESCRIPTOR(static_cast<int>(TEMP_FAILURE_RETRY(open(directory, O_TMPFILE | O_RDWR | O_CLOEXEC, mode))));
}

bool osi_name_anonymous_file(int descriptor, const std::string& native) {
    if (osi_fault_fails(OSI_FAULT_LINK)) {
        return false;
    }
    // Linking the descriptor itself needs a privilege; its name in /proc does not.
    return linkat(AT_FDCWD, osi_descriptor_name(descriptor).c_str(), AT_FDCWD, native.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

std::string osi_descriptor_name(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

bool osi_make_link(const std::string& content, const std::string& native) {
    if (osi_fault_fails(OSI_FAULT_LINK)) {
        return false;
    }
    return symlink(content.c_str(), native.c_str()) == 0;
}

std::optional<std::string> osi_read_link(const std::string& native) {
    std::array<char, PATH_MAX> content{};
    const ssize_t length = readlink(native.c_str(), content.data(), content.size());
    if (length < 0) {
        return std::nullopt;
    }
    return std::string(content.data(), static_cast<size_t>(length));
}

std::optional<std::string> osi_real_path(const std::string& native) {
    std::array<char, PATH_MAX> resolved{};
    if (!realpath(native.c_str(), resolved.data())) {
        return std::nullopt;
    }
    return resolved.data();
}

bool osi_set_owner(int descriptor, uid_t owner, gid_t group) {
    return fchown(descriptor, owner, group) == 0;
}

bool osi_set_permissions(int descriptor, mode_t mode) {
    return fchmod(descriptor, mode & ACCESSPERMS) == 0;
}

bool osi_set_times(int descriptor, const timespec& accessed, const timespec& modified) {
    const timespec times[] = {accessed, modified};
    return futimens(descriptor, times) == 0;
}

bool osi_set_link_times(const std::string& native, const timespec& accessed, const timespec& modified) {
    const timespec times[] = {accessed, modified};
    return utimensat(AT_FDCWD, native.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

OSI_DESCRIPTOR osi_open_to_inspect(const std::string& native) {
    if (osi_fault_fails(OSI_FAULT_OPEN)) {
        return {};
    }
    return OSI_DESCRIPTOR(open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool osi_copy_content(int source, int target) {
    // The kernel copies what it can. Whatever stops it, the plain loop finishes the job or meets the real error.
    if (osi_fault_fails(OSI_FAULT_WRITE)) {
        return false;
    }
    while (copy_file_range(source, nullptr, target, nullptr, KERNEL_BLOCK_SIZE, 0) > 0) {
    }
    const auto buffer = std::make_unique_for_overwrite<char[]>(BUFFER_SIZE);
    for (;;) {
        const ssize_t count = TEMP_FAILURE_RETRY(read(source, buffer.get(), BUFFER_SIZE));
        if (count <= 0) {
            return count == 0;
        }
        if (!osi_write_all(target, {buffer.get(), static_cast<size_t>(count)})) {
            return false;
        }
    }
}
