#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "trelk/nuk/fio/internal/fio_directory.h"
#include "trelk/nuk/fio/internal/fio_path_text.h"

FIO_ENTRY_KIND fio_entry_kind(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return FIO_ENTRY_KIND::DIRECTORY;
    }
    return S_ISLNK(status.st_mode) ? FIO_ENTRY_KIND::LINK : FIO_ENTRY_KIND::OTHER;
}

std::optional<FIO_DIRECTORY> FIO_DIRECTORY::open(const std::string& native) {
    return open_at(AT_FDCWD, native, 0);
}

std::optional<FIO_DIRECTORY> FIO_DIRECTORY::locate(const std::string& native) {
    FIO_DIRECTORY directory;
    directory.m_location.reset(::open(native.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!directory.m_location) {
        return std::nullopt;
    }
    return directory;
}

std::optional<FIO_DIRECTORY> FIO_DIRECTORY::open_child(const std::string& name) const {
    return open_at(descriptor(), name, O_NOFOLLOW);
}

bool FIO_DIRECTORY::read(FIO_LISTED_ENTRY& entry) {
    for (;;) {
        errno = 0;
        const dirent* found = readdir(m_stream.get());
        if (!found) {
            errno = errno == 0 ? ENOENT : errno;
            return false;
        }
        const std::string_view name = found->d_name;
        if (name != "." && name != "..") {
            entry.name = name;
            entry.kind = kind_of(*found);
            return true;
        }
    }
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
    struct stat record {};
    if (fstatat(descriptor(), name.c_str(), &record, links == FIO_LINKS::KEEP ? AT_SYMLINK_NOFOLLOW : 0) != 0) {
        return std::nullopt;
    }
    return record;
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
    return unlinkat(descriptor(), name.c_str(), S_ISDIR(record->st_mode) ? AT_REMOVEDIR : 0) == 0;
}

void FIO_DIRECTORY::CLOSE_STREAM::operator()(DIR* stream) const {
    const int error = errno;
    closedir(stream);
    errno = error;
}

std::optional<FIO_DIRECTORY> FIO_DIRECTORY::open_at(int parent, const std::string& name, int flags) {
    OSI_DESCRIPTOR opened(openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags));
    FIO_DIRECTORY directory;
    directory.m_stream.reset(opened ? fdopendir(opened.get()) : nullptr);
    if (!directory.m_stream) {
        return std::nullopt;
    }
    static_cast<void>(opened.release());  // the stream owns it now
    return directory;
}

int FIO_DIRECTORY::descriptor() const {
    return m_stream ? dirfd(m_stream.get()) : m_location.get();
}

FIO_ENTRY_KIND FIO_DIRECTORY::kind_of(const dirent& entry) const {
    switch (entry.d_type) {
        case DT_DIR:
            return FIO_ENTRY_KIND::DIRECTORY;
        case DT_LNK:
            return FIO_ENTRY_KIND::LINK;
        case DT_UNKNOWN: {  // some file systems do not tell
            const auto record = status(entry.d_name, FIO_LINKS::KEEP);
            return record ? fio_entry_kind(*record) : FIO_ENTRY_KIND::OTHER;
        }
        default:
            return FIO_ENTRY_KIND::OTHER;
    }
}
