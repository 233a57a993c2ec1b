#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "trelk/nuk/fio/internal/fio_native.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_directory.h"

using FIO_ENTRY_KIND = OSI_ENTRY_KIND;

struct FIO_LISTED_ENTRY {
    std::string name;  // native
    FIO_ENTRY_KIND kind = FIO_ENTRY_KIND::OTHER;
};

// An open directory. Its entries are addressed through the descriptor, so renaming the directory or one above it, or
// swapping it for a link, cannot redirect an operation. Failure sets errno.
class FIO_DIRECTORY {
public:
    static std::optional<FIO_DIRECTORY> open(const std::string& native);
    // Only for addressing entries, not for listing them; needs no permission to read.
    static std::optional<FIO_DIRECTORY> locate(const std::string& native);
    // Fails for a link.
    std::optional<FIO_DIRECTORY> open_child(const std::string& name) const;

    // The next entry other than "." and "..". At the end the result is false and errno is ENOENT.
    bool read(FIO_LISTED_ENTRY& entry);
    // The remaining entries in the order of fio_compare_names; no value after a read error.
    std::optional<std::vector<FIO_LISTED_ENTRY>> read_sorted();

    std::optional<struct stat> status(const std::string& name, FIO_LINKS links) const;
    // Removes a file, a link or an empty directory, unless it is read-only.
    bool remove(const std::string& name) const;

private:
    FIO_DIRECTORY() = default;
    static std::optional<FIO_DIRECTORY> open_at(int parent, const std::string& name, FIO_LINKS links);
    int descriptor() const;

    // One of the two is set.
    std::optional<OSI_DIRECTORY_LISTING> m_listing;
    OSI_DESCRIPTOR m_location;
};
