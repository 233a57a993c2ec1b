#include "trelk/nuk/thr/internal/thr_ip_lock_file.h"

#include <sys/stat.h>

#include <fmt/format.h>
#include <limits.h>

#include <cerrno>

#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_stable_hash.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/thr/internal/thr_report.h"

namespace {

constexpr size_t MAX_DIRECTORY_LENGTH = 1023;

bool is_directory(const std::string& path) {
    struct stat status {};
    return osi_status(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

THR_IP_SPLIT_PATH thr_ip_split_path(std::string_view path) {
    const size_t separator = path.find_last_of("/\\");
    if (separator == std::string_view::npos) {
        return {".", std::string(path)};
    }
    return {separator == 0 ? "/" : std::string(path.substr(0, separator)), std::string(path.substr(separator + 1))};
}

std::string thr_ip_join_path(std::string_view directory, std::string_view name) {
    return std::string(directory).append(directory.ends_with('/') ? "" : "/").append(name);
}

std::optional<std::string> thr_ip_get_full_path(const char* file) {
    THR_CHECK(file && *file);
    const THR_IP_SPLIT_PATH parts = thr_ip_split_path(file);
    const std::string directory = osi_text_from_native(osi_native_path(parts.directory));
    if (directory.size() > MAX_DIRECTORY_LENGTH || !is_directory(directory)) {
        return std::nullopt;
    }
    return thr_ip_join_path(directory, parts.name);
}

std::string thr_ip_lock_file_stem(std::string_view name, size_t decoration) {
    if (name.size() + decoration <= NAME_MAX) {
        return std::string(name);
    }
    const std::string digest = fmt::format("~{:016X}", osi_stable_hash(name));
    size_t kept = NAME_MAX - decoration - digest.size();
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
        --kept;  // not inside a character
    }
    return std::string(name.substr(0, kept)) + digest;
}

std::string thr_ip_lock_file_path(std::string_view full_path, std::string_view suffix) {
    const THR_IP_SPLIT_PATH parts = thr_ip_split_path(full_path);
    return thr_ip_join_path(parts.directory, thr_ip_lock_file_stem(parts.name, suffix.size()) + std::string(suffix));
}

THR_IP_ERROR thr_ip_lock_file_create(const std::string& path, OSI_LOCK_FILE& lock_file, OSI_DEADLINE deadline) {
    const OSI_LOCK_FILE::RESULT result = lock_file.lock(osi_native_path(path), deadline);
    if (result == OSI_LOCK_FILE::RESULT::BUSY) {
        return std::make_unique<THR::ERRC::IP_MUTEX_ALREADY_LOCKED>(path);
    }
    return result == OSI_LOCK_FILE::RESULT::LOCKED ? THR_IP_ERROR() : thr_ip_os_error(path, errno);
}

bool thr_ip_lock_file_is_held(const std::string& path) {
    OSI_LOCK_FILE probe;
    return probe.try_lock(osi_native_path(path)) != OSI_LOCK_FILE::RESULT::LOCKED;
}

THR_IP_ERROR thr_ip_os_error(std::string_view path, int error) {
    return std::make_unique<THR::ERRC::IP_MUTEX_OS_ERROR>(
        path, thr_get_os_error_text(error, "Error could not be determined."));
}
