// The errors of the thread library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "trelk/h/brenvox_error_sys.h"
#include "trelk/nuk/thr/thr_export.h"

class THR_EXPORT THR_ERRC : public BRENVOX_ERRC {};

namespace THR::ERRC {

class THR_EXPORT OS_FAILED_TO_CREATE_PROCESS : public BRENVOX_CLONEABLE_ERRC<OS_FAILED_TO_CREATE_PROCESS, THR_ERRC> {
public:
    // `error_code` is an errno value.
    OS_FAILED_TO_CREATE_PROCESS(std::string_view command, std::string_view working_directory, unsigned long error_code);

    [[nodiscard]] BRENVOX_ERROR_MESSAGE message() const override;

private:
    std::string m_command;
    std::string m_working_directory;
    uint32_t m_error_code;
};

// The directory of the file to lock does not exist.
struct THR_EXPORT FAILED_TO_CREATE_IP_MUTEX : BRENVOX_CLONEABLE_ERRC<FAILED_TO_CREATE_IP_MUTEX, THR_ERRC> {
    explicit FAILED_TO_CREATE_IP_MUTEX(std::string_view file);
    [[nodiscard]] BRENVOX_ERROR_MESSAGE message() const override;

    std::string m_message;
};

struct THR_EXPORT IP_MUTEX_ALREADY_LOCKED : BRENVOX_CLONEABLE_ERRC<IP_MUTEX_ALREADY_LOCKED, THR_ERRC> {
    explicit IP_MUTEX_ALREADY_LOCKED(std::string_view lock_file);
    [[nodiscard]] BRENVOX_ERROR_MESSAGE message() const override;

    std::string m_file;
};

// The lock file cannot be made, for a reason other than another holder.
struct THR_EXPORT IP_MUTEX_OS_ERROR : BRENVOX_CLONEABLE_ERRC<IP_MUTEX_OS_ERROR, THR_ERRC> {
    IP_MUTEX_OS_ERROR(std::string_view lock_file, std::string_view os_message);
    [[nodiscard]] BRENVOX_ERROR_MESSAGE message() const override;

    std::string m_message;
    std::string m_os_message;
};

struct THR_EXPORT IP_MUTEX_TIMEOUT : BRENVOX_CLONEABLE_ERRC<IP_MUTEX_TIMEOUT, THR_ERRC> {
    explicit IP_MUTEX_TIMEOUT(std::string_view lock_file);
    [[nodiscard]] BRENVOX_ERROR_MESSAGE message() const override;

    std::string m_message;
};

}  // namespace THR::ERRC
