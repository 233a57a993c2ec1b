// The members of FIO_FILE_SYSTEM that work on one file, one directory or one text.

#include "trelk/nuk/fio/fio_file_system.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "trelk/nuk/fio/internal/fio_copy.h"
#include "trelk/nuk/fio/internal/fio_directory.h"
#include "trelk/nuk/fio/internal/fio_native.h"
#include "trelk/nuk/fio/internal/fio_path_text.h"
#include "trelk/nuk/fio/internal/fio_wildcard.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_file_resolver.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_sys.h"

namespace {

FIO_COPY_RESULT copy_by_text(const std::string& source, const std::string& target, FIO_COPY_OPTIONS options) {
    if (!fio_is_within_limit(source) || !fio_is_within_limit(target)) {
        return FIO_COPY_RESULT::FAILED;
    }
    return fio_copy_file(osi_native_path(source), osi_native_path(target), options);
}

void store_text(std::string_view text, char* buffer) {
    if (buffer) {
        buffer[text.copy(buffer, text.size())] = '\0';
    }
}

}  // namespace

bool FIO_FILE_SYSTEM::exists(const char* path) {
    if (!path || !fio_is_within_limit(path)) {
        return false;
    }
    if (fio_has_wildcards(path) && !fio_is_unc_text(path) && !fio_ends_with_separator(path)) {
        return !fio_list_matches(path, FIO_CASE::IGNORED).entries.empty();
    }
    return osi_exists(path) != 0;
}

bool FIO_FILE_SYSTEM::is_directory(const char* path) {
    struct stat record {};
    return status(path, &record) && S_ISDIR(record.st_mode);
}

bool FIO_FILE_SYSTEM::is_regular_file(const char* path) {
    struct stat record {};
    return status(path, &record) && S_ISREG(record.st_mode);
}

bool FIO_FILE_SYSTEM::is_directory_empty(const char* path) {
    auto directory = FIO_DIRECTORY::open(osi_native_path(path));
    FIO_LISTED_ENTRY entry;
    return directory && !directory->read(entry) && errno == ENOENT;
}

bool FIO_FILE_SYSTEM::is_older(const char* path, const int64_t* time) {
    struct stat record {};
    return !time || (status(path, &record) && record.st_mtime < *time);
}

bool FIO_FILE_SYSTEM::status(const char* path, struct stat* record) {
    return osi_status(path, record) == 0;
}

bool FIO_FILE_SYSTEM::status64(const char* path, struct stat* record) {
    return osi_status64(path, record) == 0;
}

bool FIO_FILE_SYSTEM::create(const std::string& directory) {
    const std::string native = fio_native_entry(directory);
    if (native.empty() || !fio_is_within_limit(directory)) {
        return false;
    }
    if (fio_native_is_directory(native, FIO_LINKS::FOLLOW)) {
        return true;
    }
    for (size_t end = 0; end != std::string::npos;) {
        end = native.find('/', end + 1);
        if (!fio_native_make_directory(native.substr(0, end))) {
            return false;
        }
    }
    return true;
}

int FIO_FILE_SYSTEM::mkdir(const char* directory) {
    return osi_mkdir(directory);
}

int FIO_FILE_SYSTEM::rmdir(const char* directory) {
    return osi_rmdir(directory);
}

int FIO_FILE_SYSTEM::change_current_directory(const char* directory) {
    return osi_chdir(directory);
}

bool FIO_FILE_SYSTEM::set_current_directory(const std::string& directory) {
    return osi_chdir(directory.c_str()) == 0;
}

std::string FIO_FILE_SYSTEM::get_current_directory() {
    std::array<char, FIO_PATH::LENGTH_LIMIT> buffer{};
    return osi_getcwd(buffer.data(), buffer.size()) ? buffer.data() : "";
}

char* FIO_FILE_SYSTEM::get_current_directory(char* buffer, size_t size) {
    if (buffer != nullptr || size != 0) {
        return osi_getcwd(buffer, size);
    }
    // As getcwd does, a null buffer of size 0 asks for one that fits, however deep the directory.
    for (size = FIO_PATH::LENGTH_LIMIT;; size *= 2) {
        errno = 0;
        if (char* directory = osi_getcwd(nullptr, size)) {
            return directory;
        }
        if (errno != ERANGE) {
            return nullptr;
        }
    }
}

size_t FIO_FILE_SYSTEM::get_current_directory(size_t size, char* buffer) {
    return buffer && osi_getcwd(buffer, size) ? std::strlen(buffer) : 0;
}

bool FIO_FILE_SYSTEM::copy(const std::string& source, const std::string& target, bool overwrite, bool keep_time) {
    return copy_by_text(source, target, {overwrite, keep_time}) != FIO_COPY_RESULT::FAILED;
}

bool FIO_FILE_SYSTEM::move(const std::string& source, const std::string& target, bool overwrite, bool keep_time) {
    const FIO_COPY_RESULT result = copy_by_text(source, target, {overwrite, keep_time});
    if (result != FIO_COPY_RESULT::COPIED) {
        return result == FIO_COPY_RESULT::SAME_FILE;
    }
    // The new name must be on the disk before the old one goes.
    osi_sync_directory(fio_native_parent(osi_native_path(target)));
    return posix_remove(source.c_str());
}

bool FIO_FILE_SYSTEM::touch(const std::string& path) {
    const std::string directory(fio_directory_part(path));
    if (!fio_is_within_limit(path) || (!directory.empty() && !create(directory))) {
        return false;
    }
    // Anything that is there already is left as it is, and only asked whether this user may write it: opening a pipe
    // would wait for its reader.
    const std::optional<OSI_RESOLVED_NAME> resolved = osi_resolve_name(osi_native_path(path));
    if (!resolved || resolved->kind != OSI_FILE_KIND::MISSING) {
        if (resolved && resolved->kind == OSI_FILE_KIND::DIRECTORY) {
            errno = EISDIR;
            return false;
        }
        return resolved && osi_may_access(resolved->end, OSI_ACCESS::WRITE);
    }
    OSI_DESCRIPTOR file = osi_open_resolved_for_writing(*resolved, /*append=*/true);
    return file && osi_close(file);
}

FILE* FIO_FILE_SYSTEM::fopen(const char* path, const char* mode) {
    return osi_fopen(path, mode);
}

int FIO_FILE_SYSTEM::open(const char* path, int flags, int mode) {
    return osi_open(path, flags, mode);
}

bool FIO_FILE_SYSTEM::chmod(const char* path, int mode) {
    return osi_chmod(path, mode) == 0;
}

bool FIO_FILE_SYSTEM::posix_remove(const char* path) {
    return path && fio_native_remove(fio_native_entry(path), path);
}

bool FIO_FILE_SYSTEM::remove_if_exists(const std::string& path) {
    return !exists(path) || posix_remove(path.c_str());
}

bool FIO_FILE_SYSTEM::native_remove(const char* path) {
    return path && unc_native_remove(fio_get_unc_full_path(path));
}

bool FIO_FILE_SYSTEM::unc_native_remove(const std::wstring& path) {
    const OSI_PATH_PTR buffer(osi_path_alloc());
    if (!buffer || osi_path_set_unc_path(buffer.get(), path.c_str()) != 0) {
        errno = ENOMEM;
        return false;
    }
    return osi_unc_remove(buffer.get()) == 0 || (errno == EISDIR && osi_unc_rmdir(buffer.get()) == 0);
}

bool FIO_FILE_SYSTEM::posix_rename(const char* from, const char* to) {
    return osi_rename(fio_native_entry(fio_text_or_empty(from)), fio_native_entry(fio_text_or_empty(to)),
                      OSI_TARGET::REPLACE);
}

bool FIO_FILE_SYSTEM::splitpath(const char* path, char* drive, char* directory, char* name, char* extension) {
    const std::string text(fio_text_or_empty(path));  // an output may be the input's own buffer
    const FIO_PATH_PARTS parts = fio_split_path_text(text);
    store_text(parts.drive, drive);
    store_text(parts.directory, directory);
    store_text(parts.base, name);
    store_text(parts.extension, extension);
    return parts.valid;
}

bool FIO_FILE_SYSTEM::splitpath(const char* path, std::string& drive, std::string& directory, std::string& name,
                                std::string& extension) {
    const std::string text(fio_text_or_empty(path));
    const FIO_PATH_PARTS parts = fio_split_path_text(text);
    drive = parts.drive;
    directory = parts.directory;
    name = parts.base;
    extension = parts.extension;
    return parts.valid;
}

void FIO_FILE_SYSTEM::makepath(char* out, const char* drive, const char* directory, const char* name,
                               const char* extension) {
    std::string text;
    fio_join_path_text(
        {fio_text_or_empty(drive), fio_text_or_empty(directory), fio_text_or_empty(name), fio_text_or_empty(extension)},
        text);
    store_text(text, out);
}

std::string FIO_FILE_SYSTEM::tolower(const std::string& text) {
    std::string lowered = text;
    return stl_tolower(lowered);
}

std::wstring fio_get_unc_full_path(const char* path) {
    return osi_to_wide(osi_native_path(path));
}
