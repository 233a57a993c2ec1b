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
#include "trelk/nuk/osi/osi_directory.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

std::unique_ptr<FIO_STAGED_FILE> stage(const std::string& native) {
    // Standard output is written after what the process wrote there, even when it leads to a regular file.
    if (std::optional<OSI_DESCRIPTOR> own = osi_own_descriptor_named(native)) {
        return *own ? std::make_unique<FIO_STAGED_FILE>(native, "", std::move(*own)) : nullptr;
    }
    const auto existing = fio_native_status(native, FIO_LINKS::FOLLOW);
    if (!existing) {
        return errno == ENOENT ? FIO_STAGED_FILE::create_beside(osi_end_of_links(native), DEFFILEMODE) : nullptr;
    }
    if (!S_ISREG(existing->st_mode)) {
        return FIO_STAGED_FILE::open_in_place(native);  // which a directory refuses
    }
    if (fio_is_read_only(*existing) || !osi_may_access(native, OSI_ACCESS::WRITE)) {
        errno = EACCES;
        return nullptr;
    }
    auto file = FIO_STAGED_FILE::create_beside(osi_end_of_links(native), S_IRUSR | S_IWUSR);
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

// The names that fio_make_temp_name gives: ".brenvox.", hexadecimal digits, ".tmp".
bool is_work_file_name(std::string_view name) {
    constexpr std::string_view START = ".brenvox.";
    constexpr std::string_view END = ".tmp";
    if (name.size() <= START.size() + END.size() || !name.starts_with(START) || !name.ends_with(END)) {
        return false;
    }
    const std::string_view digits = name.substr(START.size(), name.size() - START.size() - END.size());
    return std::ranges::all_of(digits, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

int FIO_FILE_REPLACEMENT::remove_abandoned_work_files(const std::string& target) {
    const std::string behind = osi_end_of_links(osi_native_path(target));
    if (behind.empty()) {
        return 0;  // its directory is missing
    }
    const std::string directory = fio_native_parent(behind);
    std::optional<OSI_DIRECTORY_LISTING> listing =
        OSI_DIRECTORY_LISTING::open(OSI_CURRENT_DIRECTORY, directory.empty() ? "." : directory, OSI_LINKS::FOLLOW);
    if (!listing) {
        return 0;
    }
    int removed = 0;
    for (OSI_LISTED_ENTRY entry; listing->next(entry);) {
        if (entry.kind != OSI_ENTRY_KIND::OTHER || !is_work_file_name(entry.name)) {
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

std::string FIO_FILE_REPLACEMENT::file_behind(const std::string& target) {
    const std::string native = osi_native_path(target);
    const std::string behind = osi_end_of_links(native);
    return behind.empty() || behind == native ? target : osi_text_from_native(behind);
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
