// File operations on path texts (see osi_native_path). Unless noted they return 0, or -1 with errno set.
// They keep no state, so any thread may call them.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "trelk/nuk/osi/osi_export.h"
#include "trelk/nuk/osi/osi_open_flags.h"
#include "trelk/nuk/osi/osi_path.h"

extern "C" {

// Returns a descriptor or -1. The flags are OSI_O_*; the mode, less the umask, is that of a new file.
OSI_EXPORT int osi_open(const char* path, int flags, int mode);

// Like fopen, with the letters r, w, a, +, b, t, D (temporary), N (close-on-exec), R and S (access hints), T, and an
// optional ", ccs=" encoding. A contradictory mode aborts the process.
OSI_EXPORT FILE* osi_fopen(const char* path, const char* mode);

// Both follow symbolic links.
OSI_EXPORT int osi_status(const char* path, struct stat* status);
OSI_EXPORT int osi_status64(const char* path, struct stat* status);

// Returns 1 or 0. A dangling symbolic link exists.
OSI_EXPORT int osi_exists(const char* path);

OSI_EXPORT int osi_mkdir(const char* path);

// Both refuse, with EACCES, what lacks its owner's write bit.
OSI_EXPORT int osi_rmdir(const char* path);
OSI_EXPORT int osi_native_remove(const char* path);

// Never replaces the target: that fails with EEXIST.
OSI_EXPORT int osi_native_rename(const char* old_path, const char* new_path);

// Sets the owner's write bit when the mode has it (S_IWUSR), else clears all three write bits.
OSI_EXPORT int osi_chmod(const char* path, int mode);

OSI_EXPORT int osi_chdir(const char* path);

// Returns the buffer, or null when the directory's text does not fit in size bytes. Without a buffer it takes size
// bytes from malloc, which the caller frees.
OSI_EXPORT char* osi_getcwd(char* buffer, size_t size);

// The same operations on wide paths, which are native already (see osi_get_unc_full_path).
OSI_EXPORT int osi_unc_exists(const wchar_t* path);
OSI_EXPORT int osi_unc_remove(const OSI_PATH* path);
OSI_EXPORT int osi_unc_rmdir(const OSI_PATH* path);
OSI_EXPORT int osi_unc_rename(const OSI_PATH* old_path, const OSI_PATH* new_path);
}

// osi_open and a test for programs, on a name that the kernel takes as it stands: a result of osi_native_path, or a
// name that the system reported, such as that of a loaded library.
OSI_EXPORT int osi_open_native(const std::string& native, int flags, int mode);

// Whether the name is that of a regular file which the caller may run.
OSI_EXPORT bool osi_is_native_program(const std::string& native);

// The system's text for an errno value.
OSI_EXPORT std::string osi_error_text(int error);
