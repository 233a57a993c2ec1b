#include "trelk/nuk/fio/internal/fio_staged_file.h"

#include <cerrno>
#include <chrono>
#include <utility>

#include "trelk/nuk/fio/internal/fio_native.h"
#include "trelk/nuk/fio/internal/fio_temp_name.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_sys.h"

constexpr int MAX_CREATION_ATTEMPTS = 100;

namespace {

bool cannot_hold_anonymous_files(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

std::unique_ptr<FIO_STAGED_FILE> FIO_STAGED_FILE::create_beside(const std::string& target, mode_t mode) {
    if (target.empty() || target.ends_with('/')) {
        errno = target.empty() ? ENOENT : EISDIR;
        return nullptr;
    }
    // Each work file is locked while its writer lives, so that a later writer can tell one that a killed process
    // left (see FIO_FILE_REPLACEMENT::remove_abandoned_work_files). A file system without locks just keeps them.
    if (OSI_DESCRIPTOR file = osi_open_anonymous_file(fio_native_parent(target), mode)) {
        (void)osi_lock_open_file(file.get(), std::chrono::milliseconds(0));
        return std::make_unique<FIO_STAGED_FILE>(target, "", std::move(file), /*anonymous=*/true);
    }
    if (!cannot_hold_anonymous_files(errno)) {
        return nullptr;
    }
    for (int attempt = 0; attempt < MAX_CREATION_ATTEMPTS; ++attempt) {
        std::string temporary = fio_make_work_file_name(target);
        OSI_DESCRIPTOR file(osi_open_native(temporary, OSI_O_RDWR | OSI_O_CREAT | OSI_O_EXCL | OSI_O_NOINHERIT,
                                            static_cast<int>(mode)));
        if (file) {
            (void)osi_lock_open_file(file.get(), std::chrono::milliseconds(0));
            return std::make_unique<FIO_STAGED_FILE>(target, std::move(temporary), std::move(file));
        }
        if (errno != EEXIST && errno != EINTR) {
            break;
        }
    }
    return nullptr;
}

FIO_STAGED_FILE::FIO_STAGED_FILE(std::string target, std::string temporary, OSI_DESCRIPTOR file, bool anonymous)
    : m_target(std::move(target)), m_temporary(std::move(temporary)), m_file(std::move(file)), m_anonymous(anonymous) {}

FIO_STAGED_FILE::~FIO_STAGED_FILE() {
    if (!m_temporary.empty()) {
        const int error = errno;
        osi_remove_file_at(OSI_CURRENT_DIRECTORY, m_temporary);
        errno = error;
    }
}

void FIO_STAGED_FILE::adopt_owner(const struct stat& model) {
    // Only root may give a file away, but a member of the group can still keep the group.
    for (const uid_t owner : {model.st_uid, static_cast<uid_t>(-1)}) {
        if (osi_set_owner(descriptor(), owner, model.st_gid)) {
            return;
        }
    }
}

void FIO_STAGED_FILE::adopt_permissions(const struct stat& model) {
    osi_set_permissions(descriptor(), model.st_mode);
}

bool FIO_STAGED_FILE::adopt_times(const struct stat& model) {
    return osi_set_times(descriptor(), model.st_atim, model.st_mtim);
}

std::string FIO_STAGED_FILE::current_name() const {
    if (m_anonymous) {
        return osi_descriptor_name(descriptor());
    }
    return m_temporary.empty() ? m_target : m_temporary;
}

// Without `replace` the file takes the target's name directly, which fails when that is taken. Otherwise it gets a
// temporary name first, to be renamed over the target: only a kill between these two steps leaves a name behind.
bool FIO_STAGED_FILE::name_anonymous_file(bool replace) {
    if (!replace) {
        return osi_name_anonymous_file(descriptor(), m_target);
    }
    for (int attempt = 0; attempt < MAX_CREATION_ATTEMPTS; ++attempt) {
        std::string temporary = fio_make_work_file_name(m_target);
        if (osi_name_anonymous_file(descriptor(), temporary)) {
            m_temporary = std::move(temporary);
            return true;
        }
        if (errno != EEXIST && errno != EINTR) {
            break;
        }
    }
    return false;
}

bool FIO_STAGED_FILE::commit(bool replace) {
    if (m_anonymous) {
        if (!osi_sync(descriptor()) || !name_anonymous_file(replace)) {
            return false;
        }
        m_anonymous = false;
        if (!replace) {
            // The file took the target's own name, which was free: a failure takes it back.
            if (osi_close(m_file)) {
                return true;
            }
            const int error = errno;
            osi_remove_file_at(OSI_CURRENT_DIRECTORY, m_target);
            errno = error;
            return false;
        }
    } else if (m_temporary.empty()) {
        return osi_close(m_file);
    } else if (!osi_sync(descriptor())) {
        return false;
    }
    if (!osi_close(m_file)) {
        return false;
    }
    if (!osi_rename(m_temporary, m_target, replace ? OSI_TARGET::REPLACE : OSI_TARGET::KEEP)) {
        return false;
    }
    m_temporary.clear();
    return true;
}
