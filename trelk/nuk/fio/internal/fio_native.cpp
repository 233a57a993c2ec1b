#include "trelk/nuk/fio/internal/fio_native.h"

#include <cerrno>

#include "trelk/nuk/fio/internal/fio_check.h"
#include "trelk/nuk/fio/internal/fio_debug.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

bool report_failed_removal(const char* operation, const char* text) {
    fio_debug("Failed to %s %s on Windows (%d)", operation, text, errno);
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
    return osi_status_at(OSI_CURRENT_DIRECTORY, native, links);
}

bool fio_native_is_directory(const std::string& native, FIO_LINKS links) {
    const auto status = fio_native_status(native, links);
    return status && S_ISDIR(status->st_mode);
}

void fio_native_describe(const std::string& native, FIO_FIND_DATA& record) {
    const auto found = osi_describe(native);
    const OSI_FILE_FACTS facts = found.value_or(OSI_FILE_FACTS{});
    record.attrib = (S_ISDIR(facts.mode) ? FIO_ATTRIBUTE_DIRECTORY : 0) |
                    (found && (facts.mode & S_IWUSR) == 0 ? FIO_ATTRIBUTE_READ_ONLY : 0);
    record.time_create = facts.created;
    record.time_access = facts.accessed;
    record.time_write = facts.modified;
    record.size = facts.size;
}

bool fio_native_make_directory(const std::string& native) {
    return osi_make_directory(native) || fio_native_is_directory(native, FIO_LINKS::FOLLOW);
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
        return osi_remove_directory_at(OSI_CURRENT_DIRECTORY, native) || report_failed_removal("RemoveDirectory", text);
    }
    return osi_remove_file_at(OSI_CURRENT_DIRECTORY, native) || report_failed_removal("DeleteFile", text);
}
