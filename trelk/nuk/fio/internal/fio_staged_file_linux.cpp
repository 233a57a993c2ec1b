#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "trelk/nuk/fio/internal/fio_native.h"
#include "trelk/nuk/fio/internal/fio_staged_file.h"
#include "trelk/nuk/fio/internal/fio_temp_name.h"

namespace {

constexpr int MAX_CREATION_ATTEMPTS = 100;

bool rename_without_replacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL) {
        return false;
    }
    // The file system does not know the flag.
    if (fio_native_status(to, FIO_LINKS::KEEP)) {
        errno = EEXIST;
        return false;
    }
    return fio_native_rename(from, to);
}

}  // namespace

std::unique_ptr<FIO_STAGED_FILE> FIO_STAGED_FILE::create_beside(const std::string& target, mode_t mode) {
    if (target.empty() || target.ends_with('/')) {
        errno = target.empty() ? ENOENT : EISDIR;
        return nullptr;
    }
    for (int attempt = 0; attempt < MAX_CREATION_ATTEMPTS; ++attempt) {
        std::string temporary = fio_make_temp_name(target);
        OSI_DESCRIPTOR file(open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (file) {
            return std::make_unique<FIO_STAGED_FILE>(target, std::move(temporary), std::move(file));
        }
        if (errno != EEXIST && errno != EINTR) {
            break;
        }
    }
    return nullptr;
}

std::unique_ptr<FIO_STAGED_FILE> FIO_STAGED_FILE::open_in_place(const std::string& target) {
    OSI_DESCRIPTOR file(static_cast<int>(TEMP_FAILURE_RETRY(open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC))));
    return file ? std::make_unique<FIO_STAGED_FILE>(target, "", std::move(file)) : nullptr;
}

FIO_STAGED_FILE::FIO_STAGED_FILE(std::string target, std::string temporary, OSI_DESCRIPTOR file)
    : m_target(std::move(target)), m_temporary(std::move(temporary)), m_file(std::move(file)) {}

FIO_STAGED_FILE::~FIO_STAGED_FILE() {
    if (!m_temporary.empty()) {
        const int error = errno;
        unlink(m_temporary.c_str());
        errno = error;
    }
}

void FIO_STAGED_FILE::adopt_owner(const struct stat& model) {
    // Only root may give a file away, but a member of the group can still keep the group.
    for (const uid_t owner : {model.st_uid, static_cast<uid_t>(-1)}) {
        if (fchown(descriptor(), owner, model.st_gid) == 0) {
            return;
        }
    }
}

void FIO_STAGED_FILE::adopt_permissions(const struct stat& model) {
    fchmod(descriptor(), model.st_mode & ACCESSPERMS);
}

bool FIO_STAGED_FILE::adopt_times(const struct stat& model) {
    const timespec times[] = {model.st_atim, model.st_mtim};
    return futimens(descriptor(), times) == 0;
}

bool FIO_STAGED_FILE::commit(bool replace) {
    if (m_temporary.empty()) {
        return close(m_file.release()) == 0;
    }
    if (TEMP_FAILURE_RETRY(fsync(descriptor())) != 0 || close(m_file.release()) != 0) {
        return false;
    }
    if (!(replace ? fio_native_rename(m_temporary, m_target) : rename_without_replacing(m_temporary, m_target))) {
        return false;
    }
    m_temporary.clear();
    return true;
}
