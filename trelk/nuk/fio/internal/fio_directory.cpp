#include "trelk/nuk/fio/internal/fio_directory.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "trelk/nuk/fio/internal/fio_path_text.h"

std::optional<FIO_DIRECTORY> FIO_DIRECTORY::open(const std::string& native) {
    return open_at(OSI_CURRENT_DIRECTORY, native, FIO_LINKS::FOLLOW);
}

std::optional<FIO_DIRECTORY> FIO_DIRECTORY::locate(const std::string& native) {
    FIO_DIRECTORY directory;
    directory.m_location = osi_locate_directory(native);
    if (!directory.m_location) {
        return std::nullopt;
    }
    return directory;
}

std::optional<FIO_DIRECTORY> FIO_DIRECTORY::open_child(const std::string& name) const {
    return open_at(descriptor(), name, FIO_LINKS::KEEP);
}

bool FIO_DIRECTORY::read(FIO_LISTED_ENTRY& entry) {
    OSI_LISTED_ENTRY listed;
    if (!m_listing->next(listed)) {
        return false;
    }
    entry.name = std::move(listed.name);
    entry.kind = listed.kind;
    return true;
}

std::optional<std::vector<FIO_LISTED_ENTRY>> FIO_DIRECTORY::read_sorted() {
    std::vector<FIO_LISTED_ENTRY> entries;
    for (FIO_LISTED_ENTRY entry; read(entry);) {
        entries.push_back(entry);
    }
    if (errno != ENOENT) {
        return std::nullopt;
    }
    std::ranges::sort(entries, [](const auto& a, const auto& b) { return fio_compare_names(a.name, b.name) < 0; });
    return entries;
}

std::optional<struct stat> FIO_DIRECTORY::status(const std::string& name, FIO_LINKS links) const {
    return osi_status_at(descriptor(), name, links);
}

bool FIO_DIRECTORY::remove(const std::string& name) const {
    const auto record = status(name, FIO_LINKS::KEEP);
    if (!record) {
        return false;
    }
    if (fio_is_read_only(*record)) {
        errno = EACCES;
        return false;
    }
    return S_ISDIR(record->st_mode) ? osi_remove_directory_at(descriptor(), name)
                                    : osi_remove_file_at(descriptor(), name);
}

std::optional<FIO_DIRECTORY> FIO_DIRECTORY::open_at(int parent, const std::string& name, FIO_LINKS links) {
    FIO_DIRECTORY directory;
    directory.m_listing = OSI_DIRECTORY_LISTING::open(parent, name, links);
    if (!directory.m_listing) {
        return std::nullopt;
    }
    return directory;
}

int FIO_DIRECTORY::descriptor() const {
    return m_listing ? m_listing->descriptor() : m_location.get();
}
