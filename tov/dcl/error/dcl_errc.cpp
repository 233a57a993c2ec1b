#include "tov/dcl/error/dcl_errc.h"

#include "tov/dcl/internal/dcl_messages.h"
#include "trelk/nuk/msg/message/msg_error_message.h"

namespace DCL::ERRC {

ERROR_FOR_UTST::ERROR_FOR_UTST(std::string_view text)
    : BRENVOX_CLONEABLE_ERRC(msg_to_error_message(msg_create_EDCL_TRAIT_NAME_INVALID(std::string(text), "test"))) {}

ERROR_FOR_UTST::~ERROR_FOR_UTST() = default;

}  // namespace DCL::ERRC
