#include "trelk/nuk/fio/fio_errc.h"

#include <boost/format.hpp>

FIO_ERRC::FIO_ERRC(const char* format, const std::string& directory)
    : BRENVOX_MESSAGE_ERRC(BRENVOX_ERROR_MESSAGE((boost::format(format) % directory).str())) {}

namespace FIO::ERRC {

NOT_A_DIRECTORY_ERRC::NOT_A_DIRECTORY_ERRC(const std::string& directory)
    : BRENVOX_CLONEABLE_ERRC("The given path \"%s\" is not a valid directory.", directory) {}

FAILED_TO_OPEN_DIRECTORY_ERRC::FAILED_TO_OPEN_DIRECTORY_ERRC(const std::string& directory)
    : BRENVOX_CLONEABLE_ERRC("Failed to open \"%s\" as a directory.", directory) {}

FAILED_TO_REMOVE_DIRECTORY_ERRC::FAILED_TO_REMOVE_DIRECTORY_ERRC(const std::string& directory)
    : BRENVOX_CLONEABLE_ERRC("Failed to remove directory \"%s\".", directory) {}

}  // namespace FIO::ERRC
