#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "trelk/nuk/fio/fio_export.h"

class FIO_STAGED_FILE;

// Writes a file so that its old content stays whole until the new one is: the bytes go to a new file in the target's
// directory, which commit() syncs to disk and renames over it. Until then the new file has no name where the file
// system allows, so that even a killed writer leaves nothing behind; without a commit it is removed.
//
//     FIO_FILE_REPLACEMENT file("settings.ini");
//     if (!file.write(text) || !file.commit()) { ... std::strerror(file.error()) ... }
//
// The target need not exist, but its directory must, and must be writable. An existing target keeps its mode and,
// where permitted, its owner; a read-only one is refused. The name is resolved once (fio_resolved_name.h, whose table
// of stores has a row for this class): a symbolic link is followed and stays a link, a link that another user planted
// in a shared directory is refused with EACCES, and a loop fails with ELOOP. A device, a terminal or a pipe cannot be
// replaced and is written in place; a pipe without a reader fails at once with ENXIO. A name of the process's own
// standard output or error (/dev/stdout and the like) is written through the process's own descriptor, after what
// the process wrote there. A directory fails with EISDIR.
//
// The first failure sticks: every later call fails as well. Not thread-safe.
class FIO_EXPORT FIO_FILE_REPLACEMENT {
public:
    explicit FIO_FILE_REPLACEMENT(const std::string& target);
    FIO_FILE_REPLACEMENT(FIO_FILE_REPLACEMENT&& other) noexcept;
    FIO_FILE_REPLACEMENT& operator=(FIO_FILE_REPLACEMENT&& other) noexcept;
    ~FIO_FILE_REPLACEMENT();

    // True from a successful construction until a failure, commit() or discard().
    [[nodiscard]] bool is_open() const { return m_file != nullptr; }
    // The errno value of the first failure; 0 while there has been none.
    int error() const { return m_error; }

    // Appends the bytes, unbuffered.
    [[nodiscard]] bool write(std::string_view bytes);
    // For writers that bring their own stream: open this path text or write to this descriptor, and flush before
    // commit(). The path leads to the new file only in this process and only until commit(); the descriptor remains
    // the property of this object. Empty and -1 when not open.
    std::string temporary_path() const;
    int descriptor() const;

    // Puts the new content in place. On failure the target is as it was.
    [[nodiscard]] bool commit();
    // Gives up now what the destructor would give up later.
    void discard();

    // Removes the work files that killed writers of this target left beside it: those of this user that no live writer
    // holds, as every writer of this class holds its own while it lives. Work files of other files, and of other
    // stores, are theirs and stay. Called by a store before it writes, where the file system cannot hold files
    // without a name and such files would pile up. A work file that has no content yet is left alone, as its writer may
    // not hold it yet. Failures are ignored; returns how many were removed.
    static int remove_abandoned_work_files(const std::string& target);

private:
    bool fail();

    std::unique_ptr<FIO_STAGED_FILE> m_file;
    int m_error = 0;
};
