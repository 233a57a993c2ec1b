// The lock files on which both interprocess locks rest. All paths are path texts (see osi_native_path).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "trelk/h/brenvox_error_sys.h"
#include "trelk/nuk/osi/osi_lock_file.h"
#include "trelk/nuk/thr/thr_errc.h"

// Empty on success.
using THR_IP_ERROR = BRENVOX_ERROR<THR_ERRC>;

struct THR_IP_SPLIT_PATH {
    std::string directory;  // "." when the path has none
    std::string name;
};

THR_IP_SPLIT_PATH thr_ip_split_path(std::string_view path);
std::string thr_ip_join_path(std::string_view directory, std::string_view name);

// The absolute form of the file's directory, joined with its name; none when that directory does not exist.
std::optional<std::string> thr_ip_get_full_path(const char* file);

// The name of a lock file for the file of that name, with `decoration` bytes at most added after it: the name itself
// where it fits in a directory entry with them, else as much of its start as fits with a digest of the whole.
std::string thr_ip_lock_file_stem(std::string_view name, size_t decoration);

// The path of the lock file "<file><suffix>" beside the file of that full path.
std::string thr_ip_lock_file_path(std::string_view full_path, std::string_view suffix);

// Locks the file, waiting until the deadline; fails with IP_MUTEX_ALREADY_LOCKED when another holds it then, or with
// IP_MUTEX_OS_ERROR.
THR_IP_ERROR thr_ip_lock_file_create(const std::string& path, OSI_LOCK_FILE& lock_file,
                                     OSI_DEADLINE deadline = OSI_DEADLINE::min());

// A file that cannot be tested counts as held. One that nobody holds is removed.
bool thr_ip_lock_file_is_held(const std::string& path);

// IP_MUTEX_OS_ERROR for an errno value.
THR_IP_ERROR thr_ip_os_error(std::string_view path, int error);
