// The built-in messages by number, for the libraries below this one. They arrive here through err_get_enumerated_msg
// and err_post_enumerated_msg. Both functions keep no state. An argument that a message does not take must be null;
// that, a missing argument and a number that the function does not serve are internal errors.
#pragma once

#include "trelk/h/brenvox_error_sys.h"
#include "trelk/h/msg_enumerated_post_msg.h"
#include "trelk/nuk/msg/msg_export.h"

enum MSG_ENUMERATED_POST_MSG : int {
    MSG_ENUM_BIG_ERROR_TIME_INPUT = 1,
    MSG_ENUM_BIG_TRUNCATE_TIME = 2,
    MSG_ENUM_PDB_INVALID_PATH = 3,
    MSG_ENUM_PDB_FILENAME_TOO_LONG = 4,
    MSG_ENUM_PDB_CORRUPT_DATABASE = 5,
    MSG_ENUM_PDB_OLD_VERSION = 6,
    MSG_ENUM_PDB_CANT_OPEN_FOR_READ = 7,
    MSG_ENUM_PDB_READ_FAILED = 8,
    MSG_ENUM_PDB_STREAM_READ_FAILED = 9,
    MSG_ENUM_PDB_READ_PERMISSION_DENIED = 10,
    MSG_ENUM_PDB_DIRECTORY_READ_PERMISSION_DENIED = 11,
    MSG_ENUM_PDB_CANT_OPEN_FOR_WRITE = 12,
    MSG_ENUM_PDB_WRITE_FAILED = 13,
    MSG_ENUM_PDB_STREAM_WRITE_FAILED = 14,
    MSG_ENUM_PDB_WRITE_PERMISSION_DENIED = 15,
    MSG_ENUM_PDB_DIRECTORY_WRITE_PERMISSION_DENIED = 16,
    MSG_ENUM_PDB_WRITE_WORKFILE_OPEN_MAX_ATTEMPTS_EXCEEDED = 18,
    MSG_ENUM_PDB_CREATE_DIRECTORY_MAX_ATTEMPTS_EXCEEDED = 19,
    MSG_ENUM_PDB_WRITE_UNABLE_TO_GET_WORKFILE = 20,
    MSG_ENUM_PDB_DISK_FULL = 21,
    MSG_ENUM_PDB_CORE_SIGNATURE_MISMATCH = 23,
    MSG_ENUM_PDB_CLASS_SIGNATURE_MISMATCH = 24,
    MSG_ENUM_EXCEPTION_MESSAGE = 25,
    MSG_ENUM_FAILED_TO_REPORT_EXCEPTION = 26,
};

// The persistent database's messages, as one line of text with its ids.
MSG_EXPORT BRENVOX_ERROR_MESSAGE msg_get_enumerated_message(MSG_ENUMERATED_POST_MSG value, const char* arg1,
                                                            const char* arg2);

// Posts a message about a time or an exception to the default report.
MSG_EXPORT void msg_post_enumerated_message(MSG_ENUMERATED_POST_MSG value, const char* arg1, const char* arg2);
