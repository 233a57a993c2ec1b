// Listing a directory through a descriptor, so that renaming it or one above it, or swapping it for a link, cannot
// redirect a listing that has begun. Failure is no value or false, with errno set.
#pragma once

#include <dirent.h>

#include <memory>
#include <optional>
#include <string>

#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_export.h"
#include "trelk/nuk/osi/osi_native_file.h"

enum class OSI_ENTRY_KIND { DIRECTORY, LINK, OTHER };

// The kind of what a status describes; it tells a link only when it was taken without following one.
OSI_EXPORT OSI_ENTRY_KIND osi_entry_kind(const struct stat& status);

struct OSI_LISTED_ENTRY {
    std::string name;  // native
    OSI_ENTRY_KIND kind = OSI_ENTRY_KIND::OTHER;
};

// An open directory whose entries are read one by one. Not thread-safe: one thread at a time uses an object.
class OSI_EXPORT OSI_DIRECTORY_LISTING {
public:
    // The name is looked up from the directory (see osi_native_file.h); with OSI_LINKS::KEEP a final link
    // fails, as anything but a directory does, with ENOTDIR.
    static std::optional<OSI_DIRECTORY_LISTING> open(int directory, const std::string& name, OSI_LINKS links);

    // For osi_status_at and its kin, and for opening entries; valid as long as the object.
    [[nodiscard]] int descriptor() const;

    // The next entry other than "." and "..". Where the file system does not tell an entry's kind, it is looked up,
    // and an entry that has vanished meanwhile counts as OTHER. At the end the result is false and errno is ENOENT.
    bool next(OSI_LISTED_ENTRY& entry);

private:
    struct CLOSE_STREAM {
        void operator()(DIR* stream) const;
    };

    OSI_DIRECTORY_LISTING() = default;

    std::unique_ptr<DIR, CLOSE_STREAM> m_stream;
};

// Opens a directory only to look up names from it, which needs no right to read it. A final link is followed.
OSI_EXPORT OSI_DESCRIPTOR osi_locate_directory(const std::string& native);
