// What the file library does with native names (results of osi_native_path, or names from a listing) and with the
// descriptors that it opens: status, links, times, owners, renames and copies. Where a function takes a `directory`,
// the name is looked up from that open directory, so that renaming it or one above it cannot redirect the call;
// OSI_CURRENT_DIRECTORY stands for the process's own, and an absolute name ignores it. None of them keeps state, so any
// thread may call them. Failure is false, no value or a closed descriptor, with errno set.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_export.h"

inline constexpr int OSI_CURRENT_DIRECTORY = -100;

// Whether a final symbolic link is followed or the link itself is meant.
enum class OSI_LINKS { FOLLOW, KEEP };

OSI_EXPORT std::optional<struct stat> osi_status_at(int directory, const std::string& name, OSI_LINKS links);
OSI_EXPORT std::optional<struct stat> osi_status_of(int descriptor);

// Times are in seconds since 1970.
struct OSI_FILE_FACTS {
    uint32_t mode = 0;
    uint64_t size = 0;
    int64_t created = 0;  // the last change of status where the file system keeps no time of birth
    int64_t accessed = 0;
    int64_t modified = 0;
};

// Follows a final link, and describes the link itself where nothing is behind it.
OSI_EXPORT std::optional<OSI_FILE_FACTS> osi_describe(const std::string& native);

// Mode 0777, less the umask. Fails with EEXIST when anything is there already.
OSI_EXPORT bool osi_make_directory(const std::string& native);

// A file or a link, never a directory.
OSI_EXPORT bool osi_remove_file_at(int directory, const std::string& name);
// An empty directory only.
OSI_EXPORT bool osi_remove_directory_at(int directory, const std::string& name);

enum class OSI_TARGET { REPLACE, KEEP };

// Renames in one step. With KEEP an existing target stays and errno is EEXIST; on a file system that cannot refuse in
// the same step, something that appears at the target between the test and the rename is replaced all the same.
OSI_EXPORT bool osi_rename(const std::string& from, const std::string& to, OSI_TARGET target);

// A new regular file in the directory that has no name there: it vanishes with its last descriptor, whatever ends
// the process, unless osi_name_anonymous_file gives it one. Fails with EOPNOTSUPP, EISDIR or EINVAL where the file
// system cannot hold such a file; the mode is subject to the umask.
OSI_EXPORT OSI_DESCRIPTOR osi_open_anonymous_file(const std::string& native_directory, mode_t mode);
// Gives the file behind the descriptor a name; fails with EEXIST when the name is taken.
OSI_EXPORT bool osi_name_anonymous_file(int descriptor, const std::string& native);
// A name by which this process reaches the file behind one of its descriptors, as long as the descriptor is open.
OSI_EXPORT std::string osi_descriptor_name(int descriptor);

// Makes a symbolic link that leads to the content, which is not checked.
OSI_EXPORT bool osi_make_link(const std::string& content, const std::string& native);
// What the link leads to, as it was written. Fails with EINVAL for anything but a link.
OSI_EXPORT std::optional<std::string> osi_read_link(const std::string& native);
// The absolute name of something that exists, with every link and every "." and ".." resolved. Where a name leads
// when nothing may be there yet, and what kind of file is there, osi_native_file_resolver.h tells.
OSI_EXPORT std::optional<std::string> osi_real_path(const std::string& native);
// Only the end of osi_resolve_name: where the links end, the name itself when it is no link. Empty when the name
// cannot be resolved (a loop, a planted link) or a directory on the way to the end is missing.
OSI_EXPORT std::string osi_end_of_links(const std::string& native);

// Only the superuser may give a file away; static_cast<uid_t>(-1) leaves the owner as it is.
OSI_EXPORT bool osi_set_owner(int descriptor, uid_t owner, gid_t group);
// The permission bits of the mode alone count.
OSI_EXPORT bool osi_set_permissions(int descriptor, mode_t mode);
OSI_EXPORT bool osi_set_times(int descriptor, const timespec& accessed, const timespec& modified);
// The link's own times, not those of the file that it leads to.
OSI_EXPORT bool osi_set_link_times(const std::string& native, const timespec& accessed, const timespec& modified);

// Opens a name for reading before its kind is known: a pipe does not wait for a writer and a terminal does not become
// the controlling one. The descriptor does not block; the caller checks the kind (osi_status_of) before it reads.
OSI_EXPORT OSI_DESCRIPTOR osi_open_to_inspect(const std::string& native);

// Copies from the source's position to its end onto the target's position, through interruptions and short writes.
OSI_EXPORT bool osi_copy_content(int source, int target);
