#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "trelk/nuk/osi/internal/osi_current_directory.h"
#include "trelk/nuk/osi/internal/osi_fault_point.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_sys.h"

namespace {

constexpr mode_t NEW_DIRECTORY_MODE = 0777;

int fail(int error) {
    errno = error;
    return -1;
}

std::string bytes_of(const OSI_PATH* path) {
    return path != nullptr ? osi_to_bytes({path->data, path->length}) : std::string();
}

bool exists(const std::string& native) {
    struct stat status;
    return lstat(native.c_str(), &status) == 0;
}

// Judged from the mode, so that it holds for the superuser too.
int remove_unless_read_only(const std::string& native, int (*remove)(const char*)) {
    struct stat status;
    if (lstat(native.c_str(), &status) != 0) {
        return -1;
    }
    if ((status.st_mode & S_IWUSR) == 0) {
        return fail(EACCES);
    }
    if (remove == unlink && osi_fault_fails(OSI_FAULT_UNLINK)) {
        return -1;
    }
    return remove(native.c_str());
}

int rename_without_replacing(std::string from, std::string to) {
    for (std::string* path : {&from, &to}) {
        if (path->size() > 1 && path->back() == '/') {
            path->pop_back();
        }
    }
    return osi_rename(from, to, OSI_TARGET::KEEP) ? 0 : -1;
}

}  // namespace

int osi_status(const char* path, struct stat* status) {
    return stat(osi_native_path(path).c_str(), status);
}

int osi_status64(const char* path, struct stat* status) {
    return osi_status(path, status);
}

int osi_exists(const char* path) {
    return exists(osi_native_path(path));
}

int osi_mkdir(const char* path) {
    return mkdir(osi_native_path(path).c_str(), NEW_DIRECTORY_MODE);
}

int osi_rmdir(const char* path) {
    return remove_unless_read_only(osi_native_path(path), rmdir);
}

int osi_native_remove(const char* path) {
    return remove_unless_read_only(osi_native_path(path), unlink);
}

int osi_native_rename(const char* old_path, const char* new_path) {
    return rename_without_replacing(osi_native_path(old_path), osi_native_path(new_path));
}

int osi_chmod(const char* path, int mode) {
    const std::string native = osi_native_path(path);
    struct stat status;
    if (stat(native.c_str(), &status) != 0) {
        return -1;
    }
    const mode_t present = status.st_mode & ALLPERMS;
    return chmod(native.c_str(), (mode & S_IWUSR) != 0 ? present | S_IWUSR : present & ~(S_IWUSR | S_IWGRP | S_IWOTH));
}

int osi_chdir(const char* path) {
    return chdir(osi_native_path(path).c_str());
}

std::string osi_native_current_directory() {
    const std::unique_ptr<char, decltype(&std::free)> directory(getcwd(nullptr, 0), std::free);
    return directory ? directory.get() : "";
}

char* osi_getcwd(char* buffer, size_t size) {
    const std::string directory = osi_text_from_native(osi_native_current_directory());
    if (directory.empty()) {
        return nullptr;
    }
    if (directory.size() >= size) {
        errno = ERANGE;
        return nullptr;
    }
    if (buffer == nullptr) {
        buffer = static_cast<char*>(std::malloc(size));
    }
    return buffer != nullptr ? std::strcpy(buffer, directory.c_str()) : nullptr;
}

int osi_unc_exists(const wchar_t* path) {
    return path != nullptr && exists(osi_to_bytes(path));
}

int osi_unc_remove(const OSI_PATH* path) {
    return remove_unless_read_only(bytes_of(path), unlink);
}

int osi_unc_rmdir(const OSI_PATH* path) {
    return remove_unless_read_only(bytes_of(path), rmdir);
}

int osi_unc_rename(const OSI_PATH* old_path, const OSI_PATH* new_path) {
    return rename_without_replacing(bytes_of(old_path), bytes_of(new_path));
}

bool osi_is_native_program(const std::string& native) {
    struct stat status;
    return stat(native.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(native.c_str(), X_OK) == 0;
}

std::string osi_error_text(int error) {
    char buffer[256];
    return strerror_r(error, buffer, sizeof buffer);
}
