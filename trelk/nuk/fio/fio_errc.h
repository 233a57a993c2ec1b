#pragma once

#include <string>

#include "trelk/h/brenvox_error_sys.h"
#include "trelk/nuk/fio/fio_export.h"

// The errors of FIO_FILE_SYSTEM::remove_empty_subdirectories. Each is a message of one line that names a directory.
class FIO_EXPORT FIO_ERRC : public BRENVOX_MESSAGE_ERRC {
public:
    // The format has one "%s", for the directory.
    FIO_ERRC(const char* format, const std::string& directory);
};

namespace FIO::ERRC {

class FIO_EXPORT NOT_A_DIRECTORY_ERRC : public BRENVOX_CLONEABLE_ERRC<NOT_A_DIRECTORY_ERRC, FIO_ERRC> {
public:
    explicit NOT_A_DIRECTORY_ERRC(const std::string& directory);
};

class FIO_EXPORT FAILED_TO_OPEN_DIRECTORY_ERRC
    : public BRENVOX_CLONEABLE_ERRC<FAILED_TO_OPEN_DIRECTORY_ERRC, FIO_ERRC> {
public:
    explicit FAILED_TO_OPEN_DIRECTORY_ERRC(const std::string& directory);
};

class FIO_EXPORT FAILED_TO_REMOVE_DIRECTORY_ERRC
    : public BRENVOX_CLONEABLE_ERRC<FAILED_TO_REMOVE_DIRECTORY_ERRC, FIO_ERRC> {
public:
    explicit FAILED_TO_REMOVE_DIRECTORY_ERRC(const std::string& directory);
};

}  // namespace FIO::ERRC
