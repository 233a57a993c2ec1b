#pragma once

// Operations on native names, that is, on results of osi_native_path and on names from a listing. A walk stays with
// native names from start to end, so that no byte of a name can be taken for path syntax. Failure sets errno.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "trelk/nuk/fio/fio_find_data.h"
#include "trelk/nuk/osi/osi_native_file.h"

using FIO_LINKS = OSI_LINKS;

// The native name of a text without its final separator, which would make the kernel follow a link.
std::string fio_native_entry(std::string_view text);
// The directory of an absolute native name, with its final '/'.
std::string fio_native_parent(const std::string& native);
std::string fio_native_child(const std::string& directory, std::string_view name);

std::optional<struct stat> fio_native_status(const std::string& native, FIO_LINKS links);
bool fio_native_is_directory(const std::string& native, FIO_LINKS links);
// Fills all of the record but its name; zeros for an entry that has vanished.
void fio_native_describe(const std::string& native, FIO_FIND_DATA& record);

inline bool fio_is_read_only(const struct stat& status) {
    return (status.st_mode & S_IWUSR) == 0;
}

inline bool fio_is_same_inode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True also when the directory, or a link to one, is there already.
bool fio_native_make_directory(const std::string& native);
// Removes a file, a link or an empty directory, unless it is read-only. The text names it in debug messages.
bool fio_native_remove(const std::string& native, const char* text);
