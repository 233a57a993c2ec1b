#include "trelk/nuk/msg/message/msg_enumerated.h"

#include <cstring>

#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/internal/msg_builtin_messages.h"
#include "trelk/nuk/msg/message/msg_error_message.h"
#include "trelk/nuk/ver/ver_build.h"
#include "trelk/nuk/ver/ver_versions.h"

namespace {

constexpr char INVALID_VALUE[] = "Invalid value for enum MSG_ENUMERATED_POST_MSG";
constexpr char FIRST_CURRENT_VERSION[] = "15.1.0";

void check_arguments(size_t count, const char* arg1, const char* arg2) {
    count >= 1 ? MSG_CHECK(arg1 != 0) : MSG_CHECK(arg1 == 0);
    count >= 2 ? MSG_CHECK(arg2 != 0) : MSG_CHECK(arg2 == 0);
}

template <class... ARGUMENTS>
std::unique_ptr<MSG_POST> create(const MSG_CREATOR<ARGUMENTS...>& creator, const char* arg1, const char* arg2) {
    static_assert(sizeof...(ARGUMENTS) <= 2 && (std::is_same_v<ARGUMENTS, std::string> && ...));
    check_arguments(sizeof...(ARGUMENTS), arg1, arg2);
    return msg_create_from_definition(&creator, arg1, arg2);
}

// The version may be a whole text such as "Version 14.1.0 Build 186".
std::unique_ptr<MSG_POST> create_old_version_message(const char* file, const char* version) {
    check_arguments(2, file, version);
    const char* number = version + std::strcspn(version, "0123456789");
    const char* generation = ver_is_later(FIRST_CURRENT_VERSION, number) ? "Legacy" : "Current";
    return msg_create_EMSG_PDB_OLD_VERSION(file, version, ver_get_full_version(true), generation);
}

std::unique_ptr<MSG_POST> create_database_message(MSG_ENUMERATED_POST_MSG value, const char* arg1, const char* arg2) {
    switch (value) {
        case MSG_ENUM_PDB_INVALID_PATH:
            return create(msg_create_EMSG_PDB_INVALID_PATH, arg1, arg2);
        case MSG_ENUM_PDB_FILENAME_TOO_LONG:
            return create(msg_create_EMSG_PDB_FILENAME_TOO_LONG, arg1, arg2);
        case MSG_ENUM_PDB_CORRUPT_DATABASE:
            return create(msg_create_EMSG_PDB_CORRUPT_DATABASE, arg1, arg2);
        case MSG_ENUM_PDB_OLD_VERSION:
            return create_old_version_message(arg1, arg2);
        case MSG_ENUM_PDB_CANT_OPEN_FOR_READ:
            return create(msg_create_EMSG_PDB_CANT_OPEN_FOR_READ, arg1, arg2);
        case MSG_ENUM_PDB_READ_FAILED:
            return create(msg_create_EMSG_PDB_READ_FAILED, arg1, arg2);
        case MSG_ENUM_PDB_STREAM_READ_FAILED:
            return create(msg_create_EMSG_PDB_STREAM_READ_FAILED, arg1, arg2);
        case MSG_ENUM_PDB_READ_PERMISSION_DENIED:
            return create(msg_create_EMSG_PDB_READ_PERMISSION_DENIED, arg1, arg2);
        case MSG_ENUM_PDB_DIRECTORY_READ_PERMISSION_DENIED:
            return create(msg_create_EMSG_PDB_DIRECTORY_READ_PERMISSION_DENIED, arg1, arg2);
        case MSG_ENUM_PDB_CANT_OPEN_FOR_WRITE:
            return create(msg_create_EMSG_PDB_CANT_OPEN_FOR_WRITE, arg1, arg2);
        case MSG_ENUM_PDB_WRITE_FAILED:
            return create(msg_create_EMSG_PDB_WRITE_FAILED, arg1, arg2);
        case MSG_ENUM_PDB_STREAM_WRITE_FAILED:
            return create(msg_create_EMSG_PDB_STREAM_WRITE_FAILED, arg1, arg2);
        case MSG_ENUM_PDB_WRITE_PERMISSION_DENIED:
            return create(msg_create_EMSG_PDB_WRITE_PERMISSION_DENIED, arg1, arg2);
        case MSG_ENUM_PDB_DIRECTORY_WRITE_PERMISSION_DENIED:
            return create(msg_create_EMSG_PDB_DIRECTORY_WRITE_PERMISSION_DENIED, arg1, arg2);
        case MSG_ENUM_PDB_WRITE_WORKFILE_OPEN_MAX_ATTEMPTS_EXCEEDED:
            return create(msg_create_EMSG_PDB_WRITE_WORKFILE_OPEN_MAX_ATTEMPTS_EXCEEDED, arg1, arg2);
        case MSG_ENUM_PDB_CREATE_DIRECTORY_MAX_ATTEMPTS_EXCEEDED:
            return create(msg_create_EMSG_PDB_CREATE_DIRECTORY_MAX_ATTEMPTS_EXCEEDED, arg1, arg2);
        case MSG_ENUM_PDB_WRITE_UNABLE_TO_GET_WORKFILE:
            return create(msg_create_EMSG_PDB_WRITE_UNABLE_TO_GET_WORKFILE, arg1, arg2);
        case MSG_ENUM_PDB_DISK_FULL:
            return create(msg_create_EMSG_PDB_DISK_FULL, arg1, arg2);
        case MSG_ENUM_PDB_CORE_SIGNATURE_MISMATCH:
            return create(msg_create_EMSG_PDB_CORE_SIGNATURE_MISMATCH, arg1, arg2);
        case MSG_ENUM_PDB_CLASS_SIGNATURE_MISMATCH:
            return create(msg_create_EMSG_PDB_CLASS_SIGNATURE_MISMATCH, arg1, arg2);
        default:
            MSG_FAIL(INVALID_VALUE);
    }
}

std::unique_ptr<MSG_POST> create_posted_message(MSG_ENUMERATED_POST_MSG value, const char* arg1, const char* arg2) {
    switch (value) {
        case MSG_ENUM_BIG_ERROR_TIME_INPUT:
            return create(msg_create_EMSG_BIG_ERROR_TIME_INPUT, arg1, arg2);
        case MSG_ENUM_BIG_TRUNCATE_TIME:
            return create(msg_create_WMSG_BIG_TRUNCATE_TIME, arg1, arg2);
        case MSG_ENUM_EXCEPTION_MESSAGE:
            return create(msg_create_EMSG_EXCEPTION_MESSAGE, arg1, arg2);
        case MSG_ENUM_FAILED_TO_REPORT_EXCEPTION:
            return create(msg_create_WMSG_FAILED_TO_REPORT_EXCEPTION, arg1, arg2);
        default:
            MSG_FAIL(INVALID_VALUE);
    }
}

}  // namespace

BRENVOX_ERROR_MESSAGE msg_get_enumerated_message(MSG_ENUMERATED_POST_MSG value, const char* arg1, const char* arg2) {
    return msg_to_error_message(create_database_message(value, arg1, arg2));
}

void msg_post_enumerated_message(MSG_ENUMERATED_POST_MSG value, const char* arg1, const char* arg2) {
    create_posted_message(value, arg1, arg2)->post();
}
