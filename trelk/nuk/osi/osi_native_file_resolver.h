// The one answer to "where does this name lead, what kind of file is there, and whose is it", which every store asks
// before it writes or reads a file, and the table that says what each store does with each kind of file.
//
//     const auto resolved = osi_resolve_name(native);
//     if (!resolved) { ... errno: ELOOP, EACCES, ENOTDIR ... }
//     switch (osi_store_action(OSI_STORE::RESULTS, resolved->kind)) { ... }
//
// The walk is the kernel's, done by hand so that it can go on where the end does not exist yet: every symbolic link,
// in the last name or in a directory on the way, counts towards the limit of 40, and a chain that goes on longer or
// comes back to itself fails with ELOOP. A link that lies in a sticky directory or one that others may write is
// followed only when it belongs to this user or to the directory's owner, and fails with EACCES otherwise: another
// user may have planted it. The kernel's protected links ask for a directory that is both sticky and open to all;
// either is enough here, while a group's directory without the sticky bit follows its members' links. What lies below
// the working directory is walked and opened by names relative to it, as the kernel resolves a relative name, so a
// directory above it that the user may not search does not matter. Names are native names (see osi_native_path).
// Nothing is kept between calls, so any thread may call them.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_export.h"

// What lies at the end of a name.
enum class OSI_FILE_KIND {
    MISSING,  // nothing yet; the end names where a writer would make it
    REGULAR,
    OWN_STREAM,  // one of this process's own descriptors: /dev/stdout, /proc/self/fd/N, or the file that standard
                 // output or error has written to since the start
    PIPE,
    TERMINAL,
    DEVICE,  // any other device, such as /dev/null or /dev/zero
    DIRECTORY,
    OTHER,  // a socket, which cannot be opened
};

// The text of a kind, for messages: "regular file", "pipe" and so on.
OSI_EXPORT const char* osi_file_kind_name(OSI_FILE_KIND kind);

struct OSI_EXPORT OSI_RESOLVED_NAME {
    // Where the links end, absolute and with every directory resolved; the name itself, unchanged, where no link was
    // followed on the way.
    std::string end;
    OSI_FILE_KIND kind = OSI_FILE_KIND::MISSING;
    int links = 0;                   // followed on the way
    bool directory_missing = false;  // MISSING only: a directory above the end is missing as well
    // Of the end, where it exists.
    dev_t device = 0;
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    // Of the directory that holds the end, where it exists.
    uid_t directory_owner = 0;
    mode_t directory_mode = 0;
    int own_descriptor = -1;  // OWN_STREAM only

    // The end exists and belongs neither to this user nor to root, or others than its owner may write it (by its
    // mode for all, or for a group that is not the user's own).
    [[nodiscard]] bool foreign() const;
    // The directory of the end is sticky or others may write it, so that what lies there may have been put there by
    // another user.
    [[nodiscard]] bool in_shared_directory() const;
    // The open file is the very file that was resolved (for a MISSING end: any regular file, which the caller made).
    [[nodiscard]] bool is_same_file(int descriptor) const;
};

// Fails with ELOOP, EACCES (a planted link, or a directory that may not be searched), ENOTDIR or ENAMETOOLONG; a
// missing end, even below missing directories, is a result, not a failure.
OSI_EXPORT std::optional<OSI_RESOLVED_NAME> osi_resolve_name(const std::string& native);

// The stores, one row each of the table below.
enum class OSI_STORE {
    REPLACEMENT,      // a file written whole and renamed over its old content, such as the crash report
    RESULTS,          // the regression results file, appended to
    SEGMENT,          // a segment of the object database, whose header is written last
    PREFERENCES,      // the user's preferences, which hold credentials
    SETTINGS,         // the settings store
    SET_FILE,         // a file of object sets
    SERVICE_REQUEST,  // the internal-error report
    INI_READER,       // configuration files, read only
    DOWNLOAD,         // a downloaded file, appended to while it is resumed
};

// What a store does with the end of a name.
enum class OSI_FILE_ACTION {
    REPLACE,         // writes a new file beside it and renames it over the end; a missing end is created so
    APPEND,          // writes at the end of it, creating a missing one as ">>" does
    WRITE_IN_PLACE,  // writes into it as it is, without waiting for a reader that is not there
    READ,            // reads it whole
    READ_BOUNDED,    // reads no more than a limit, and waits no longer than one: a pipe or a device may never end
    SKIP,            // a reader finds nothing there
    REFUSE,          // fails at once
};

OSI_EXPORT const char* osi_store_name(OSI_STORE store);
OSI_EXPORT OSI_FILE_ACTION osi_store_action(OSI_STORE store, OSI_FILE_KIND kind);

// The message of a refusal: "<kind> is no place for <store>", such as "a pipe is no place for the settings".
OSI_EXPORT std::string osi_refusal_text(OSI_STORE store, OSI_FILE_KIND kind);

// Opens the end for writing without emptying it, without waiting for the reader of a pipe (ENXIO when there is none)
// and without making a terminal the controlling one; writes to the descriptor then block as usual. An OWN_STREAM is
// a duplicate of the process's descriptor, after its C stream is flushed. A MISSING end is created with the mode, less
// the umask. With `also_read` the descriptor reads as well, which only a regular file is asked for. Fails with
// ESTALE when the end is no longer the file that was resolved.
OSI_EXPORT OSI_DESCRIPTOR osi_open_resolved_for_writing(const OSI_RESOLVED_NAME& resolved, bool append,
                                                        mode_t create_mode = 0666, bool also_read = false);

// Opens the end for reading without waiting for a writer; the descriptor does not block. An OWN_STREAM is opened anew
// through /proc/self/fd, so that the process's own descriptor keeps its position and flags. ESTALE as above.
OSI_EXPORT OSI_DESCRIPTOR osi_open_resolved_for_reading(const OSI_RESOLVED_NAME& resolved);

// Reads what the descriptor gives, up to `limit` bytes and for no longer than `wait` in all, whichever comes first; a
// pipe or a device that gives nothing more for that long ends the read. A file that ends exactly at the limit is
// complete. Returns nothing when a read fails.
struct OSI_BOUNDED_READ {
    std::string bytes;
    bool complete = false;  // the end of the file was reached
};
OSI_EXPORT std::optional<OSI_BOUNDED_READ> osi_read_bounded(int descriptor, size_t limit,
                                                            std::chrono::milliseconds wait);
