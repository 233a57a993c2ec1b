#include "trelk/nuk/thr/thr_errc.h"

#include <fmt/core.h>

#include "trelk/nuk/thr/internal/thr_report.h"

namespace THR::ERRC {

OS_FAILED_TO_CREATE_PROCESS::OS_FAILED_TO_CREATE_PROCESS(std::string_view command, std::string_view working_directory,
                                                         unsigned long error_code)
    : m_command(command), m_working_directory(working_directory), m_error_code(static_cast<uint32_t>(error_code)) {}

BRENVOX_ERROR_MESSAGE OS_FAILED_TO_CREATE_PROCESS::message() const {
    const std::string reason = thr_get_os_error_text(static_cast<int>(m_error_code), "Unknown error");
    return BRENVOX_ERROR_MESSAGE(fmt::format("Failed to run command \"{}\" from \"{}\": {} [error 0x{:X}]", m_command,
                                             m_working_directory, reason, m_error_code));
}

FAILED_TO_CREATE_IP_MUTEX::FAILED_TO_CREATE_IP_MUTEX(std::string_view file)
    : m_message(fmt::format("Failed to create a lock for file \"{}\".", file)) {}

BRENVOX_ERROR_MESSAGE FAILED_TO_CREATE_IP_MUTEX::message() const {
    return BRENVOX_ERROR_MESSAGE(m_message);
}

IP_MUTEX_ALREADY_LOCKED::IP_MUTEX_ALREADY_LOCKED(std::string_view lock_file) : m_file(lock_file) {}

BRENVOX_ERROR_MESSAGE IP_MUTEX_ALREADY_LOCKED::message() const {
    return BRENVOX_ERROR_MESSAGE(
        fmt::format("Unable to lock file \"{}\".  Another process already has the file locked.", m_file));
}

IP_MUTEX_OS_ERROR::IP_MUTEX_OS_ERROR(std::string_view lock_file, std::string_view os_message)
    : m_message(fmt::format("Unable to lock file \"{}\".", lock_file)), m_os_message(os_message) {}

BRENVOX_ERROR_MESSAGE IP_MUTEX_OS_ERROR::message() const {
    return BRENVOX_ERROR_MESSAGE(m_message, BRENVOX_ERROR_MESSAGE::NO_ID, {BRENVOX_ERROR_MESSAGE(m_os_message)});
}

IP_MUTEX_TIMEOUT::IP_MUTEX_TIMEOUT(std::string_view lock_file)
    : m_message(fmt::format("Unable to lock file \"{}\".  The lock operation timed out.", lock_file)) {}

BRENVOX_ERROR_MESSAGE IP_MUTEX_TIMEOUT::message() const {
    return BRENVOX_ERROR_MESSAGE(m_message);
}

}  // namespace THR::ERRC
