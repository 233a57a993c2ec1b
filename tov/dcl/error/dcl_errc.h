// The library's family in the framework's hierarchy of error codes.
#pragma once

#include <string_view>

#include "tov/dcl/dcl_export.h"
#include "trelk/h/brenvox_error_sys.h"

class DCL_EXPORT DCL_ERRC : public BRENVOX_MESSAGE_ERRC {
public:
    using BRENVOX_MESSAGE_ERRC::BRENVOX_MESSAGE_ERRC;
};

namespace DCL::ERRC {

// A code for unit tests: it calls the text an invalid trait name. Moving it leaves the source its message.
class DCL_EXPORT ERROR_FOR_UTST : public BRENVOX_CLONEABLE_ERRC<ERROR_FOR_UTST, DCL_ERRC> {
public:
    explicit ERROR_FOR_UTST(std::string_view text);
    ERROR_FOR_UTST(const ERROR_FOR_UTST&) = default;
    ERROR_FOR_UTST& operator=(const ERROR_FOR_UTST&) = default;
    ~ERROR_FOR_UTST() override;
};

}  // namespace DCL::ERRC
