#include "trelk/nuk/osi/osi_directory.h"

#include <fcntl.h>

#include <cerrno>
#include <string_view>

OSI_ENTRY_KIND osi_entry_kind(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return OSI_ENTRY_KIND::DIRECTORY;
    }
    return S_ISLNK(status.st_mode) ? OSI_ENTRY_KIND::LINK : OSI_ENTRY_KIND::OTHER;
}

std::optional<OSI_DIRECTORY_LISTING> OSI_DIRECTORY_LISTING::open(int directory, const std::string& name,
                                                                 OSI_LINKS links) {
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (links == OSI_LINKS::KEEP ? O_NOFOLLOW : 0);
    OSI_DESCRIPTOR opened(openat(directory, name.c_str(), flags));
    OSI_DIRECTORY_LISTING listing;
    listing.m_stream.reset(opened ? fdopendir(opened.get()) : nullptr);
    if (!listing.m_stream) {
        return std::nullopt;
    }
    static_cast<void>(opened.release());  // the stream owns it now
    return listing;
}

int OSI_DIRECTORY_LISTING::descriptor() const {
    return dirfd(m_stream.get());
}

bool OSI_DIRECTORY_LISTING::next(OSI_LISTED_ENTRY& entry) {
    for (;;) {
        errno = 0;
        const dirent* found = readdir(m_stream.get());
        if (!found) {
            errno = errno == 0 ? ENOENT : errno;
            return false;
        }
        const std::string_view name = found->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        entry.name = name;
        switch (found->d_type) {
            case DT_DIR:
                entry.kind = OSI_ENTRY_KIND::DIRECTORY;
                break;
            case DT_LNK:
                entry.kind = OSI_ENTRY_KIND::LINK;
                break;
            case DT_UNKNOWN: {  // some file systems do not tell
                const auto status = osi_status_at(descriptor(), entry.name, OSI_LINKS::KEEP);
                entry.kind = status ? osi_entry_kind(*status) : OSI_ENTRY_KIND::OTHER;
                break;
            }
            default:
                entry.kind = OSI_ENTRY_KIND::OTHER;
        }
        return true;
    }
}

void OSI_DIRECTORY_LISTING::CLOSE_STREAM::operator()(DIR* stream) const {
    const int error = errno;
    closedir(stream);
    errno = error;
}

OSI_DESCRIPTOR osi_locate_directory(const std::string& native) {
    return OSI_DESCRIPTOR(open(native.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}
