#pragma once

#include "tov/dcl/error/dcl_error_sys.h"
#include "trelk/h/boost_outcome_sys.h"

// Holds either a VALUE, which may be void, or an error. Asking for the one that it does not hold is an internal error.
//
//     DCL_RESULT<DCL_TRAIT_NAME> name = dcl_create_trait_name_or_error(text);
//     if (!name) {
//         name.error().get_message().post();
//     }
template <class VALUE>
using DCL_RESULT = BOOST_OUTCOME_V2_NAMESPACE::basic_result<VALUE, DCL_ERROR, KTL::OUTCOME_IE_POLICY>;
