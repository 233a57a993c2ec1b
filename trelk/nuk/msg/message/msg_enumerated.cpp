#include "trelk/nuk/msg/message/msg_enumerated.h"

#include <algorithm>
#include <cstring>
#include <span>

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

using MAKER = std::unique_ptr<MSG_POST> (*)(const char* arg1, const char* arg2);

template <const auto& CREATOR>
std::unique_ptr<MSG_POST> make(const char* arg1, const char* arg2) {
    return create(CREATOR, arg1, arg2);
}

struct ENTRY {
    MSG_ENUMERATED_POST_MSG value;
    MAKER make;
};

// The persistent database's messages, which err_get_enumerated_msg builds.
constexpr ENTRY DATABASE_MESSAGES[] = {
    {MSG_ENUM_PDB_INVALID_PATH, make<msg_create_EMSG_PDB_INVALID_PATH>},
    {MSG_ENUM_PDB_FILENAME_TOO_LONG, make<msg_create_EMSG_PDB_FILENAME_TOO_LONG>},
    {MSG_ENUM_PDB_CORRUPT_DATABASE, make<msg_create_EMSG_PDB_CORRUPT_DATABASE>},
    {MSG_ENUM_PDB_OLD_VERSION, create_old_version_message},
    {MSG_ENUM_PDB_CANT_OPEN_FOR_READ, make<msg_create_EMSG_PDB_CANT_OPEN_FOR_READ>},
    {MSG_ENUM_PDB_READ_FAILED, make<msg_create_EMSG_PDB_READ_FAILED>},
    {MSG_ENUM_PDB_STREAM_READ_FAILED, make<msg_create_EMSG_PDB_STREAM_READ_FAILED>},
    {MSG_ENUM_PDB_READ_PERMISSION_DENIED, make<msg_create_EMSG_PDB_READ_PERMISSION_DENIED>},
    {MSG_ENUM_PDB_DIRECTORY_READ_PERMISSION_DENIED, make<msg_create_EMSG_PDB_DIRECTORY_READ_PERMISSION_DENIED>},
    {MSG_ENUM_PDB_CANT_OPEN_FOR_WRITE, make<msg_create_EMSG_PDB_CANT_OPEN_FOR_WRITE>},
    {MSG_ENUM_PDB_WRITE_FAILED, make<msg_create_EMSG_PDB_WRITE_FAILED>},
    {MSG_ENUM_PDB_STREAM_WRITE_FAILED, make<msg_create_EMSG_PDB_STREAM_WRITE_FAILED>},
    {MSG_ENUM_PDB_WRITE_PERMISSION_DENIED, make<msg_create_EMSG_PDB_WRITE_PERMISSION_DENIED>},
    {MSG_ENUM_PDB_DIRECTORY_WRITE_PERMISSION_DENIED, make<msg_create_EMSG_PDB_DIRECTORY_WRITE_PERMISSION_DENIED>},
    {MSG_ENUM_PDB_WRITE_WORKFILE_OPEN_MAX_ATTEMPTS_EXCEEDED,
     make<msg_create_EMSG_PDB_WRITE_WORKFILE_OPEN_MAX_ATTEMPTS_EXCEEDED>},
    {MSG_ENUM_PDB_CREATE_DIRECTORY_MAX_ATTEMPTS_EXCEEDED,
     make<msg_create_EMSG_PDB_CREATE_DIRECTORY_MAX_ATTEMPTS_EXCEEDED>},
    {MSG_ENUM_PDB_WRITE_UNABLE_TO_GET_WORKFILE, make<msg_create_EMSG_PDB_WRITE_UNABLE_TO_GET_WORKFILE>},
    {MSG_ENUM_PDB_DISK_FULL, make<msg_create_EMSG_PDB_DISK_FULL>},
    {MSG_ENUM_PDB_CORE_SIGNATURE_MISMATCH, make<msg_create_EMSG_PDB_CORE_SIGNATURE_MISMATCH>},
    {MSG_ENUM_PDB_CLASS_SIGNATURE_MISMATCH, make<msg_create_EMSG_PDB_CLASS_SIGNATURE_MISMATCH>},
};

// The messages that err_post_enumerated_msg posts.
constexpr ENTRY POSTED_MESSAGES[] = {
    {MSG_ENUM_BIG_ERROR_TIME_INPUT, make<msg_create_EMSG_BIG_ERROR_TIME_INPUT>},
    {MSG_ENUM_BIG_TRUNCATE_TIME, make<msg_create_WMSG_BIG_TRUNCATE_TIME>},
    {MSG_ENUM_EXCEPTION_MESSAGE, make<msg_create_EMSG_EXCEPTION_MESSAGE>},
    {MSG_ENUM_FAILED_TO_REPORT_EXCEPTION, make<msg_create_WMSG_FAILED_TO_REPORT_EXCEPTION>},
};

std::unique_ptr<MSG_POST> create_from(std::span<const ENTRY> entries, MSG_ENUMERATED_POST_MSG value, const char* arg1,
                                      const char* arg2) {
    const auto entry = std::ranges::find(entries, value, &ENTRY::value);
    if (entry == entries.end()) {
        MSG_FAIL(INVALID_VALUE);
    }
    return entry->make(arg1, arg2);
}

}  // namespace

BRENVOX_ERROR_MESSAGE msg_get_enumerated_message(MSG_ENUMERATED_POST_MSG value, const char* arg1, const char* arg2) {
    return msg_to_error_message(create_from(DATABASE_MESSAGES, value, arg1, arg2));
}

void msg_post_enumerated_message(MSG_ENUMERATED_POST_MSG value, const char* arg1, const char* arg2) {
    create_from(POSTED_MESSAGES, value, arg1, arg2)->post();
}
