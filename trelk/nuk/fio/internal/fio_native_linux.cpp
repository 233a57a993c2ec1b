#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "trelk/nuk/fio/internal/fio_check.h"
#include "trelk/nuk/fio/internal/fio_native.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

bool report_failed_removal(const char* operation, const char* text) {
    fio_debug_message("Failed to %s %s on Windows (%d)", operation, text, errno);
    return false;
}

}  // namespace

std::string fio_native_entry(std::string_view text) {
    std::string native = osi_native_path(text);
    if (native.size() > 1 && native.ends_with('/')) {
        native.pop_back();
    }
    return native;
}

std::string fio_native_parent(const std::string& native) {
    return native.substr(0, native.rfind('/') + 1);
}

std::string fio_native_child(const std::string& directory, std::string_view name) {
    return directory + (directory.ends_with('/') ? "" : "/") + std::string(name);
}

std::optional<struct stat> fio_native_status(const std::string& native, FIO_LINKS links) {
    struct stat status {};
    if (fstatat(AT_FDCWD, native.c_str(), &status, links == FIO_LINKS::KEEP ? AT_SYMLINK_NOFOLLOW : 0) != 0) {
        return std::nullopt;
    }
    return status;
}

bool fio_native_is_directory(const std::string& native, FIO_LINKS links) {
    const auto status = fio_native_status(native, links);
    return status && S_ISDIR(status->st_mode);
}

void fio_native_describe(const std::string& native, FIO_FIND_DATA& record) {
    constexpr unsigned WANTED = STATX_BASIC_STATS | STATX_BTIME;
    struct statx status {};
    const bool found = statx(AT_FDCWD, native.c_str(), 0, WANTED, &status) == 0 ||
                       statx(AT_FDCWD, native.c_str(), AT_SYMLINK_NOFOLLOW, WANTED, &status) == 0;
    record.attrib = (S_ISDIR(status.stx_mode) ? FIO_ATTRIBUTE_DIRECTORY : 0) |
                    (found && (status.stx_mode & S_IWUSR) == 0 ? FIO_ATTRIBUTE_READ_ONLY : 0);
    record.time_create = ((status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime : status.stx_ctime).tv_sec;
    record.time_access = status.stx_atime.tv_sec;
    record.time_write = status.stx_mtime.tv_sec;
    record.size = status.stx_size;
}

bool fio_native_make_directory(const std::string& native) {
    return mkdir(native.c_str(), ACCESSPERMS) == 0 || fio_native_is_directory(native, FIO_LINKS::FOLLOW);
}

bool fio_native_remove(const std::string& native, const char* text) {
    const auto status = fio_native_status(native, FIO_LINKS::KEEP);
    if (!status || fio_is_read_only(*status)) {
        if (status) {
            errno = EACCES;
        }
        report_failed_removal("DeleteFile", text);
        return report_failed_removal("GetFileAttributes", text);
    }
    if (S_ISDIR(status->st_mode)) {
        return rmdir(native.c_str()) == 0 || report_failed_removal("RemoveDirectory", text);
    }
    return unlink(native.c_str()) == 0 || report_failed_removal("DeleteFile", text);
}

bool fio_native_rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::optional<std::string> fio_native_read_link(const std::string& native) {
    std::array<char, PATH_MAX> content{};
    const ssize_t length = readlink(native.c_str(), content.data(), content.size());
    if (length < 0) {
        return std::nullopt;
    }
    return std::string(content.data(), static_cast<size_t>(length));
}

std::optional<std::string> fio_native_real_path(const std::string& native) {
    std::array<char, PATH_MAX> resolved{};
    if (!realpath(native.c_str(), resolved.data())) {
        return std::nullopt;
    }
    return resolved.data();
}
