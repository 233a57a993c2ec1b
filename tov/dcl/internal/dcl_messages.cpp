#include "tov/dcl/internal/dcl_messages.h"

#include "tov/dcl/error/dcl_error_sys.h"

namespace {

static_assert(DCL::ERRC::INVALID_TRAIT_NAME == DCL_ERROR_ID(msg_create_EDCL_TRAIT_NAME_INVALID.id));

const MSG_ID_REGISTRAR registrar{msg_create_EDCL_TRAIT_NAME_INVALID, {22378, MSG_TYPE_ERROR}};

}  // namespace
