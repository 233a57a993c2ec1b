#include "trelk/nuk/fio/internal/fio_staged_file.h"

#include <cerrno>
#include <utility>

#include "trelk/nuk/fio/internal/fio_temp_name.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_sys.h"

constexpr int MAX_CREATION_ATTEMPTS = 100;

std::unique_ptr<FIO_STAGED_FILE> FIO_STAGED_FILE::create_beside(const std::string& target, mode_t mode) {
    if (target.empty() || target.ends_with('/')) {
        errno = target.empty() ? ENOENT : EISDIR;
        return nullptr;
    }
    for (int attempt = 0; attempt < MAX_CREATION_ATTEMPTS; ++attempt) {
        std::string temporary = fio_make_temp_name(target);
        OSI_DESCRIPTOR file(osi_open_native(temporary, OSI_O_RDWR | OSI_O_CREAT | OSI_O_EXCL | OSI_O_NOINHERIT,
                                            static_cast<int>(mode)));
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
    OSI_DESCRIPTOR file = osi_open_in_place(target);
    return file ? std::make_unique<FIO_STAGED_FILE>(target, "", std::move(file)) : nullptr;
}

FIO_STAGED_FILE::FIO_STAGED_FILE(std::string target, std::string temporary, OSI_DESCRIPTOR file)
    : m_target(std::move(target)), m_temporary(std::move(temporary)), m_file(std::move(file)) {}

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

bool FIO_STAGED_FILE::commit(bool replace) {
    if (m_temporary.empty()) {
        return osi_close(m_file);
    }
    if (!osi_sync(descriptor()) || !osi_close(m_file)) {
        return false;
    }
    if (!osi_rename(m_temporary, m_target, replace ? OSI_TARGET::REPLACE : OSI_TARGET::KEEP)) {
        return false;
    }
    m_temporary.clear();
    return true;
}
