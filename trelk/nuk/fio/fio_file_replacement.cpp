#include "trelk/nuk/fio/fio_file_replacement.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <optional>
#include <utility>

#include "trelk/nuk/fio/internal/fio_native.h"
#include "trelk/nuk/fio/internal/fio_staged_file.h"
#include "trelk/nuk/fio/internal/fio_temp_name.h"
#include "trelk/nuk/osi/osi_directory.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_file_resolver.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

// The table of stores decides: a regular or missing end is replaced where the links end, so that they stay links; a
// pipe, a terminal, a device or the process's own standard output is written in place, without waiting for a reader.
std::unique_ptr<FIO_STAGED_FILE> stage(const std::string& native) {
    const std::optional<OSI_RESOLVED_NAME> resolved = osi_resolve_name(native);
    if (!resolved) {
        return nullptr;
    }
    switch (osi_store_action(OSI_STORE::REPLACEMENT, resolved->kind)) {
        case OSI_FILE_ACTION::WRITE_IN_PLACE: {
            OSI_DESCRIPTOR file = osi_open_resolved_for_writing(*resolved, /*append=*/false);
            return file ? std::make_unique<FIO_STAGED_FILE>(native, "", std::move(file)) : nullptr;
        }
        case OSI_FILE_ACTION::REPLACE:
            break;
        default:
            errno = resolved->kind == OSI_FILE_KIND::DIRECTORY ? EISDIR : EINVAL;
            return nullptr;
    }
    if (resolved->kind == OSI_FILE_KIND::MISSING) {
        return FIO_STAGED_FILE::create_beside(resolved->end, DEFFILEMODE);
    }
    const auto existing = fio_native_status(resolved->end, FIO_LINKS::KEEP);
    if (!existing) {
        return nullptr;
    }
    if (fio_is_read_only(*existing) || !osi_may_access(resolved->end, OSI_ACCESS::WRITE)) {
        errno = EACCES;
        return nullptr;
    }
    auto file = FIO_STAGED_FILE::create_beside(resolved->end, S_IRUSR | S_IWUSR);
    if (file) {
        file->adopt_owner(*existing);
        file->adopt_permissions(*existing);
    }
    return file;
}

}  // namespace

FIO_FILE_REPLACEMENT::FIO_FILE_REPLACEMENT(const std::string& target) : m_file(stage(osi_native_path(target))) {
    if (!m_file) {
        m_error = errno;
    }
}

FIO_FILE_REPLACEMENT::FIO_FILE_REPLACEMENT(FIO_FILE_REPLACEMENT&& other) noexcept = default;
FIO_FILE_REPLACEMENT& FIO_FILE_REPLACEMENT::operator=(FIO_FILE_REPLACEMENT&& other) noexcept = default;
FIO_FILE_REPLACEMENT::~FIO_FILE_REPLACEMENT() = default;

bool FIO_FILE_REPLACEMENT::write(std::string_view bytes) {
    return (m_file && osi_write_all(m_file->descriptor(), bytes)) || fail();
}

std::string FIO_FILE_REPLACEMENT::temporary_path() const {
    return m_file ? osi_text_from_native(m_file->current_name()) : std::string();
}

int FIO_FILE_REPLACEMENT::descriptor() const {
    return m_file ? m_file->descriptor() : -1;
}

bool FIO_FILE_REPLACEMENT::commit() {
    if (!m_file || !m_file->commit(/*replace=*/true)) {
        return fail();
    }
    osi_sync_directory(fio_native_parent(m_file->target()));
    m_file.reset();
    return true;
}

namespace {

// The names that fio_make_work_file_name gives for this target: ".brenvox.", hexadecimal digits, the target's mark and
// ".tmp". Work files of other files, and those that other stores make, do not match.
bool is_work_file_of(std::string_view name, std::string_view mark) {
    constexpr std::string_view START = ".brenvox.";
    constexpr std::string_view END = ".tmp";
    if (name.size() <= START.size() + mark.size() + END.size() || !name.starts_with(START) ||
        !name.ends_with(std::string(mark) + std::string(END))) {
        return false;
    }
    const std::string_view digits = name.substr(START.size(), name.size() - START.size() - mark.size() - END.size());
    return std::ranges::all_of(digits, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

int FIO_FILE_REPLACEMENT::remove_abandoned_work_files(const std::string& target) {
    const std::optional<OSI_RESOLVED_NAME> resolved = osi_resolve_name(osi_native_path(target));
    if (!resolved || resolved->directory_missing) {
        return 0;
    }
    const std::string directory = fio_native_parent(resolved->end);
    const std::string mark = fio_work_file_mark(resolved->end);
    std::optional<OSI_DIRECTORY_LISTING> listing =
        OSI_DIRECTORY_LISTING::open(OSI_CURRENT_DIRECTORY, directory.empty() ? "." : directory, OSI_LINKS::FOLLOW);
    if (!listing) {
        return 0;
    }
    int removed = 0;
    for (OSI_LISTED_ENTRY entry; listing->next(entry);) {
        if (entry.kind != OSI_ENTRY_KIND::OTHER || !is_work_file_of(entry.name, mark)) {
            continue;
        }
        const auto named = osi_status_at(listing->descriptor(), entry.name, OSI_LINKS::KEEP);
        if (!named || !S_ISREG(named->st_mode) || named->st_uid != geteuid() || named->st_size == 0) {
            continue;
        }
        const OSI_DESCRIPTOR file = osi_open_to_inspect(fio_native_child(directory, entry.name));
        const auto opened = file ? osi_status_of(file.get()) : std::nullopt;
        // A lock that is free now stays free: a writer takes it when it makes the file, before it has a name.
        if (!opened || opened->st_ino != named->st_ino || opened->st_dev != named->st_dev ||
            !osi_lock_open_file(file.get(), std::chrono::milliseconds(0))) {
            continue;
        }
        removed += osi_remove_file_at(listing->descriptor(), entry.name) ? 1 : 0;
    }
    return removed;
}

void FIO_FILE_REPLACEMENT::discard() {
    m_file.reset();
}

bool FIO_FILE_REPLACEMENT::fail() {
    if (m_error == 0) {
        m_error = m_file ? errno : EBADF;
    }
    discard();
    errno = m_error;
    return false;
}
