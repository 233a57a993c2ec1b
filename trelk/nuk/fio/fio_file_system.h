#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "trelk/nuk/fio/fio_export.h"
#include "trelk/nuk/fio/fio_find_data.h"
#include "trelk/nuk/fio/fio_path.h"

template <class ERRC>
class BRENVOX_ERROR;
class FIO_ERRC;
class FIO_DIRECTORY;

// Operations on files and directories. Path texts are UTF-8, take either kind of slash and are shorter than
// FIO_PATH::LENGTH_LIMIT. Failure is false, -1 or null; nothing throws. Any thread may call any member.
//
// A file is read-only when its owner may not write it. Such a file is never removed or overwritten, not even by root.
// In a pattern, '*' and '?' are wildcards in the last component only. No walk enters a symbolic link.
class FIO_EXPORT FIO_FILE_SYSTEM {
public:
    // ---- Queries ----

    // Whether the text names something (a dangling link counts) or, with wildcards, matches something.
    static bool exists(const char* path);
    static bool exists(const std::string& path) { return exists(path.c_str()); }
    static bool exists(const FIO_PATH& path) { return exists(path.fullpath()); }

    static bool is_directory(const char* path);
    static bool is_directory(const std::string& path) { return is_directory(path.c_str()); }
    static bool is_regular_file(const char* path);
    static bool is_regular_file(const std::string& path) { return is_regular_file(path.c_str()); }
    // False also for a directory that cannot be listed.
    static bool is_directory_empty(const char* path);
    static bool is_directory_empty(const std::string& path) { return is_directory_empty(path.c_str()); }
    // Whether the path was last modified before the time (seconds since 1970). True when there is no time.
    static bool is_older(const char* path, const int64_t* time);

    static bool status(const char* path, struct stat* record);
    static bool status(const std::string& path, struct stat* record) { return status(path.c_str(), record); }
    static bool status(const FIO_PATH& path, struct stat* record) { return status(path.fullpath(), record); }
    static bool status64(const char* path, struct stat* record);

    // ---- Directories ----

    // Makes the directory and its missing parents. True when the directory is there afterwards.
    static bool create(const std::string& directory);
    static int mkdir(const char* directory);
    static int rmdir(const char* directory);

    static int change_current_directory(const char* directory);
    static bool set_current_directory(const std::string& directory);
    // Without a trailing separator; empty on failure.
    static std::string get_current_directory();
    // Like getcwd: a null buffer is replaced by one of size bytes from malloc, or with size 0 by one that fits the
    // text, which the caller frees. Null when the text does not fit (ERANGE) or cannot be read.
    static char* get_current_directory(char* buffer, size_t size);
    // Returns the length of the text in the buffer; 0 for a null buffer and on failure.
    static size_t get_current_directory(size_t size, char* buffer);

    // ---- Files ----

    // Copies a regular file with its permission bits and commits it to disk. The target appears whole or not at all.
    // Without `overwrite` an existing target is kept, which counts as success; so does copying a file onto itself.
    static bool copy(const std::string& source, const std::string& target, bool overwrite, bool keep_time);
    // Copies, then removes the source. When an existing target is kept, so is the source, and the result is false.
    static bool move(const std::string& source, const std::string& target, bool overwrite, bool keep_time);
    // Creates the file and its directories when they are missing. An existing file keeps its content and its times.
    static bool touch(const std::string& path);

    static FILE* fopen(const char* path, const char* mode);
    // Takes the flags of osi_open, not those of <fcntl.h>.
    static int open(const char* path, int flags, int mode);
    // Makes the file writable when the mode has the owner's write bit, and read-only otherwise.
    static bool chmod(const char* path, int mode);

    // ---- Removing and renaming ----

    // Removes a file, a link or an empty directory, and explains a failure in debug messages.
    static bool posix_remove(const char* path);
    static bool remove(const char* path) { return posix_remove(path); }
    static bool remove(const std::string& path) { return posix_remove(path.c_str()); }
    static bool remove(const FIO_PATH& path) { return remove(path.fullpath()); }
    static bool remove_if_exists(const std::string& path);
    // Like posix_remove, but silent: errno tells why it failed.
    static bool native_remove(const char* path);

    // Renames within one file system, replacing an existing target in one step.
    static bool posix_rename(const char* from, const char* to);
    static bool rename(const char* from, const char* to) { return posix_rename(from, to); }
    static bool rename(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()); }
    static bool rename(const FIO_PATH& from, const FIO_PATH& to) { return rename(from.fullpath(), to.fullpath()); }

    // ---- Trees and patterns ----

    // Merges the tree into the target, file by file as copy() does, and recreates links. Stops at the first failure.
    // Refuses a source that cannot be listed and a target inside the source before creating anything.
    static bool copy_dir(const std::string& source, const std::string& target, bool overwrite, bool keep_time);
    // Copies the matching files into the directory. Stops at the first failure; a matching directory is one.
    static bool copy_files(const std::string& pattern, const std::string& directory, bool overwrite, bool keep_time);
    // Removes the entries that match, letter case included. Stops at the first failure; no match is success.
    static bool remove_files(const char* pattern);
    // Removes the tree, going on after failures. With a pattern only the files whose whole name matches it, letter
    // case included, are removed, and no directory. With a time only what was last modified before it is removed.
    // Refuses "." and "..". A directory text that names a link stands for the link, not for what lies behind it.
    static bool remove_recursively(const char* directory, const char* pattern = nullptr, const int64_t* time = nullptr);
    // Removes the temporary files (or those that match the pattern) in the tree that are older than `age` seconds by
    // the clock of their file system. False when that clock cannot be read, which takes a writable directory.
    static bool remove_temp_files(const char* directory, int age, const char* pattern = nullptr);
    // Removes empty directories bottom-up and returns the first error, if any. Callers include fio_errc.h.
    static BRENVOX_ERROR<FIO_ERRC> remove_empty_subdirectories(const std::string& directory, bool remove_root);

    // ---- Wildcard listing ----

    // Lists the matching names: "." and ".." first, the others sorted without regard to case. A pattern with
    // wildcards ignores case, and "*.*" matches every name; one without is looked up exactly. Returns
    // FIO_INVALID_FIND_HANDLE when nothing matches, and otherwise a handle that the caller passes to findclose.
    static FIO_FIND_HANDLE findfirst(const char* pattern, FIO_FIND_DATA* record);
    // 0 with the next entry, or -1; the end of the listing sets errno to ENOENT.
    static int findnext(FIO_FIND_HANDLE handle, FIO_FIND_DATA* record);
    // 0, or -1 for a handle that is not open.
    static int findclose(FIO_FIND_HANDLE handle);

    // ---- Path texts ----

    // A name that is free in the directory part of the path (all up to its last separator). Nothing is created.
    static std::string get_tmp_path(const char* path);

    // Each buffer may be null; otherwise they hold 3, 1025, 1025 and 257 bytes. The extension keeps its dot.
    // A null, empty or overlong text gives four empty parts and false.
    static bool splitpath(const char* path, char* drive, char* directory, char* name, char* extension);
    static bool splitpath(const char* path, std::string& drive, std::string& directory, std::string& name,
                          std::string& extension);
    // Joins the parts, any of which may be null, adding ':', '/' and '.' where missing. `out` must hold the result.
    static void makepath(char* out, const char* drive, const char* directory, const char* name, const char* extension);

    // Lowers ASCII letters only, so UTF-8 stays intact.
    static std::string tolower(const std::string& text);

private:
    static bool unc_native_remove(const std::wstring& path);
    static bool do_remove_recursively(const FIO_DIRECTORY& parent, const std::string& name, const char* pattern,
                                      const int64_t* time);
    static bool same_file(const char* text, const char* pattern);
};

// The absolute native name of the path as a wide text; empty for a null or empty path. To open a file by name, use
// its narrow twin osi_native_path.
FIO_EXPORT std::wstring fio_get_unc_full_path(const char* path);
