#include "trelk/nuk/pdb/internal/pdb_file_sink.h"

#include <cerrno>
#include <chrono>
#include <optional>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_file_resolver.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/pdb/internal/pdb_access.h"
#include "trelk/nuk/pdb/internal/pdb_device_errors.h"
#include "trelk/nuk/pdb/internal/pdb_library.h"
#include "trelk/nuk/pdb/internal/pdb_throw.h"
#include "trelk/nuk/thr/thr_thread.h"

namespace {

constexpr int MOST_ATTEMPTS = 10;
constexpr uint32_t NO_PAUSE = 0;
constexpr uint32_t ONE_SECOND = 1;

template <class ATTEMPT>
bool retry(uint32_t pause_seconds, ATTEMPT attempt) {
    for (int attempts = 1; !attempt(); ++attempts) {
        if (attempts == MOST_ATTEMPTS) {
            return false;
        }
        thr_sleep(pause_seconds);
    }
    return true;
}

// A segment that replaces another keeps its rights and, where permitted, its owner and group.
bool keep_rights_of(const std::string& target, int descriptor) {
    const auto old = osi_status_at(OSI_CURRENT_DIRECTORY, osi_native_path(target), OSI_LINKS::FOLLOW);
    // A read-only target refuses the segment later on, and its work file must stay removable until then.
    if (!old || !S_ISREG(old->st_mode) || (old->st_mode & S_IWUSR) == 0) {
        return true;
    }
    if (!osi_set_owner(descriptor, old->st_uid, old->st_gid)) {
        (void)osi_set_owner(descriptor, static_cast<uid_t>(-1), old->st_gid);
    }
    return osi_set_permissions(descriptor, old->st_mode & ALLPERMS);
}

// A target reached through symbolic links is replaced where the links end, so that they stay links, and the
// directories missing on the way there are made. A segment's header is rewritten at the end, so it cannot go to a
// pipe, a device or the process's own standard output; and a rename would put a regular file in the place of those.
// A directory is left to the rename to refuse.
std::string file_to_replace(const std::string& target) {
    const std::optional<OSI_RESOLVED_NAME> resolved = osi_resolve_name(osi_native_path(target));
    // A loop, or a link that another user planted in a shared directory, leads nowhere that may be written.
    if (!resolved && (errno == ELOOP || errno == EACCES)) {
        pdb_throw<PDB_CANT_OPEN_FOR_WRITE_ERRC>(target, osi_error_text(errno));
    }
    if (!resolved) {
        return target;  // the steps that follow name what is wrong with it
    }
    if (resolved->kind != OSI_FILE_KIND::DIRECTORY &&
        osi_store_action(OSI_STORE::SEGMENT, resolved->kind) == OSI_FILE_ACTION::REFUSE) {
        pdb_throw<PDB_CANT_OPEN_FOR_WRITE_ERRC>(target, "Not a regular file");
    }
    return resolved->links == 0 ? target : osi_text_from_native(resolved->end);
}

}  // namespace

PDB_FILE_SINK::PDB_FILE_SINK(std::string target)
    : m_target(file_to_replace(target)), m_directory(pdb_directory_of(m_target)) {
    prepare_directory();
    open_work_file();
}

PDB_FILE_SINK::~PDB_FILE_SINK() {
    if (m_file && !osi_close(m_file)) {
        pdb_debug("Error %d while closing %s, opened for write", errno, m_work_path.c_str());
    }
    // A failed close has released the descriptor all the same, and an abandoned work file is of no use to anyone.
    // One that never had a name went with its descriptor.
    if (!m_keep_work_file && !m_anonymous) {
        remove_work_file();
    }
}

void PDB_FILE_SINK::write(std::span<const std::byte> bytes) {
    if (!osi_write_all(file().get(), {reinterpret_cast<const char*>(bytes.data()), bytes.size()})) {
        throw_errno();
    }
}

void PDB_FILE_SINK::seek(uint64_t position) {
    if (!osi_seek(file().get(), position)) {
        throw_errno();
    }
}

void PDB_FILE_SINK::finalise() {
    if (!keep_rights_of(m_target, file().get()) || !osi_sync(file().get())) {
        m_file.reset();
        throw_errno();
    }
    if (m_anonymous) {
        name_work_file();
    }
    if (!osi_close(m_file)) {
        throw_errno();
    }
    if (pdb_is_write_protected(m_target)) {
        pdb_throw<PDB_WRITE_PERMISSION_DENIED_ERRC>(m_target);
    }
    m_keep_work_file = true;
    if (!retry(ONE_SECOND, [this] { return FIO_FILE_SYSTEM::rename(m_work_path, m_target); })) {
        pdb_throw<PDB_WRITE_FAILED_ERRC>(m_target, "Unable to rename temporary workfile");
    }
    osi_sync_directory(osi_native_path(m_directory));
}

void PDB_FILE_SINK::prepare_directory() const {
    if (pdb_is_write_protected(m_directory)) {
        pdb_throw<PDB_DIRECTORY_WRITE_PERMISSION_DENIED_ERRC>(m_directory);
    }
    if (!retry(NO_PAUSE, [this] { return FIO_FILE_SYSTEM::create(m_directory); })) {
        pdb_throw<PDB_CREATE_DIRECTORY_MAX_ATTEMPTS_EXCEEDED_ERRC>(m_directory);
    }
}

void PDB_FILE_SINK::choose_work_path() {
    const bool found = retry(NO_PAUSE, [this] {
        m_work_path = FIO_FILE_SYSTEM::get_tmp_path(m_target.c_str());
        if (!FIO_PATH::is_path_length_within_operating_system_limits(m_work_path)) {
            pdb_throw<PDB_FILENAME_TOO_LONG_ERRC>(m_target);
        }
        return osi_exists(m_work_path.c_str()) == 0;
    });
    if (!found) {
        pdb_throw<PDB_WRITE_UNABLE_TO_GET_WORKFILE_ERRC>(m_directory);
    }
}

// The work file is written without a name where the file system allows, so that a killed writer leaves none; it takes
// its name only for the rename. Elsewhere, and whatever refuses such a file, it is made under its name at once.
void PDB_FILE_SINK::open_work_file() {
    choose_work_path();
    m_file = osi_open_anonymous_file(osi_native_path(m_directory), S_IRUSR | S_IWUSR);
    m_anonymous = static_cast<bool>(m_file);
    if (!m_anonymous) {
        open_named_work_file();
    }
    // Held while the writer lives, so that a cleaner of abandoned work files leaves this one alone.
    (void)osi_lock_open_file(m_file.get(), std::chrono::milliseconds(0));
}

void PDB_FILE_SINK::name_work_file() {
    const bool named = retry(NO_PAUSE, [this] {
        if (osi_name_anonymous_file(m_file.get(), osi_native_path(m_work_path))) {
            return true;
        }
        if (errno != EEXIST) {
            throw_errno();
        }
        choose_work_path();
        return false;
    });
    if (!named) {
        pdb_throw<PDB_WRITE_UNABLE_TO_GET_WORKFILE_ERRC>(m_directory);
    }
    m_anonymous = false;
}

void PDB_FILE_SINK::open_named_work_file() {
    constexpr int FLAGS =
        OSI_O_WRONLY | OSI_O_CREAT | OSI_O_TRUNC | OSI_O_EXCL | OSI_O_BINARY | OSI_O_NOINHERIT | OSI_O_SEQUENTIAL;
    const bool opened = retry(NO_PAUSE, [this] {
        choose_work_path();
        m_file.reset(FIO_FILE_SYSTEM::open(m_work_path.c_str(), FLAGS, S_IRUSR | S_IWUSR));
        if (!m_file && errno != EEXIST && errno != EACCES && errno != EPERM) {
            pdb_throw_write_failure(m_work_path, {errno, true});
        }
        return static_cast<bool>(m_file);
    });
    if (!opened) {
        pdb_throw<PDB_WRITE_WORKFILE_OPEN_MAX_ATTEMPTS_EXCEEDED_ERRC>(m_directory);
    }
}

void PDB_FILE_SINK::remove_work_file() const {
    if (!retry(ONE_SECOND, [this] { return FIO_FILE_SYSTEM::native_remove(m_work_path.c_str()); })) {
        pdb_debug("Failed to remove write workfile \"%s\"", m_work_path.c_str());
    }
}

const OSI_DESCRIPTOR& PDB_FILE_SINK::file() const {
    PDB_CHECK_TEXT(m_file, "Attempting to do work on finalised file descriptor!");
    return m_file;
}

void PDB_FILE_SINK::throw_errno() const {
    pdb_throw_write_failure(m_work_path, {errno, false});
}
