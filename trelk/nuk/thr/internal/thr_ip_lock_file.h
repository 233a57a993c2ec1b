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

// One attempt to lock the file; fails with IP_MUTEX_ALREADY_LOCKED or IP_MUTEX_OS_ERROR.
THR_IP_ERROR thr_ip_lock_file_create(const std::string& path, OSI_LOCK_FILE& lock_file);

// A file that cannot be tested counts as held. One that nobody holds is removed.
bool thr_ip_lock_file_is_held(const std::string& path);

// IP_MUTEX_OS_ERROR for an errno value.
THR_IP_ERROR thr_ip_os_error(std::string_view path, int error);
