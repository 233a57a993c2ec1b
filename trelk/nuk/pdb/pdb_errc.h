// The failures of the database. Each is thrown inside a BRENVOX_EXCEPTION, and dynamic_cast tells them apart.
//
// A code asks the message library for its text when it is made, so a program that uses the database links that library
// or installs a function of its own with err_set_get_enumerated_msg_func.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "trelk/h/brenvox_exception_sys.h"
#include "trelk/nuk/pdb/pdb_export.h"

class PDB_EXPORT PDB_ERRC : public BRENVOX_MESSAGE_ERRC {
public:
    explicit PDB_ERRC(int message_number, const char* first = nullptr, const char* second = nullptr);
};

// The file is sound, but was written for other classes or by another version.
class PDB_EXPORT PDB_DATABASE_SCHEMA_ERRC : public PDB_ERRC {
public:
    using PDB_ERRC::PDB_ERRC;
};

// clang-format off
#define PDB_DECLARE_ERRC(NAME, FAMILY, message_number, text_count)                           \
    class PDB_EXPORT NAME : public BRENVOX_CLONEABLE_ERRC<NAME, FAMILY> {                    \
    public:                                                                                  \
        template <std::convertible_to<const char*>... TEXTS>                                 \
        requires(sizeof...(TEXTS) == text_count)                                             \
        explicit NAME(TEXTS... texts) : BRENVOX_CLONEABLE_ERRC(message_number, texts...) {}  \
    }
// clang-format on

// The class, its family, the number of its message, and the texts that its constructor takes.
PDB_DECLARE_ERRC(PDB_INVALID_PATH_ERRC, PDB_ERRC, 3, 1);                 // path
PDB_DECLARE_ERRC(PDB_FILENAME_TOO_LONG_ERRC, PDB_ERRC, 4, 1);            // path
PDB_DECLARE_ERRC(PDB_CORRUPT_DATABASE_ERRC, PDB_ERRC, 5, 2);             // path, reason
PDB_DECLARE_ERRC(PDB_OLD_VERSION_ERRC, PDB_DATABASE_SCHEMA_ERRC, 6, 2);  // path, version
PDB_DECLARE_ERRC(PDB_CANT_OPEN_FOR_READ_ERRC, PDB_ERRC, 7, 2);           // path, reason
PDB_DECLARE_ERRC(PDB_READ_FAILED_ERRC, PDB_ERRC, 8, 2);                  // path, reason
PDB_DECLARE_ERRC(PDB_STREAM_READ_FAILED_ERRC, PDB_ERRC, 9, 0);
PDB_DECLARE_ERRC(PDB_READ_PERMISSION_DENIED_ERRC, PDB_ERRC, 10, 1);            // path
PDB_DECLARE_ERRC(PDB_DIRECTORY_READ_PERMISSION_DENIED_ERRC, PDB_ERRC, 11, 1);  // directory
PDB_DECLARE_ERRC(PDB_CANT_OPEN_FOR_WRITE_ERRC, PDB_ERRC, 12, 2);               // path, reason
PDB_DECLARE_ERRC(PDB_WRITE_FAILED_ERRC, PDB_ERRC, 13, 2);                      // path, reason
PDB_DECLARE_ERRC(PDB_STREAM_WRITE_FAILED_ERRC, PDB_ERRC, 14, 0);
PDB_DECLARE_ERRC(PDB_WRITE_PERMISSION_DENIED_ERRC, PDB_ERRC, 15, 1);                    // path
PDB_DECLARE_ERRC(PDB_DIRECTORY_WRITE_PERMISSION_DENIED_ERRC, PDB_ERRC, 16, 1);          // directory
PDB_DECLARE_ERRC(PDB_WRITE_WORKFILE_OPEN_MAX_ATTEMPTS_EXCEEDED_ERRC, PDB_ERRC, 18, 1);  // directory
PDB_DECLARE_ERRC(PDB_CREATE_DIRECTORY_MAX_ATTEMPTS_EXCEEDED_ERRC, PDB_ERRC, 19, 1);     // directory
PDB_DECLARE_ERRC(PDB_WRITE_UNABLE_TO_GET_WORKFILE_ERRC, PDB_ERRC, 20, 1);               // directory
PDB_DECLARE_ERRC(PDB_DISK_FULL_ERRC, PDB_ERRC, 21, 0);
PDB_DECLARE_ERRC(PDB_CORE_SIGNATURE_MISMATCH_ERRC, PDB_DATABASE_SCHEMA_ERRC, 23, 2);   // expected, actual
PDB_DECLARE_ERRC(PDB_CLASS_SIGNATURE_MISMATCH_ERRC, PDB_DATABASE_SCHEMA_ERRC, 24, 2);  // expected, actual

#undef PDB_DECLARE_ERRC

// An errno value, and whether opening the file gave it or working on the open file.
struct PDB_SYSTEM_ERROR {
    int32_t code;
    bool while_opening;
};

PDB_EXPORT std::string pdb_system_error_text(const PDB_SYSTEM_ERROR& error);
