// The result type of fallible functions that also produce a value.
#pragma once

#include <boost/outcome/basic_result.hpp>
#include <boost/outcome/policy/base.hpp>

#include "trelk/h/brenvox_exception_sys.h"

namespace KTL {

// value() of a failed result throws its error code as a BRENVOX_EXCEPTION, and is an internal error for a kind of error
// that holds no code. error() of a successful result is an internal error.
struct BRENVOX_SHARED_TYPE OUTCOME_IE_POLICY : BOOST_OUTCOME_V2_NAMESPACE::policy::base {
    template <class RESULT>
    static void wide_value_check(RESULT&& result) {
        if (!base::_has_value(result)) {
            wide_error_check(result);
            if constexpr (requires { base::_error(result).get(); }) {
                const BRENVOX_ERRC* code = base::_error(result).get();
                throw BRENVOX_EXCEPTION(code ? code->clone() : nullptr);
            } else {
                brenvox_check_failed("Bad outcome access (no value)", __FILE__, __LINE__);
            }
        }
    }

    template <class RESULT>
    static void wide_error_check(RESULT&& result) {
        BRENVOX_CHECK_TEXT(base::_has_error(result), "Bad outcome access (no error)");
    }
};

}  // namespace KTL

// Holds either a VALUE or an error of the family ERRC.
template <class VALUE, class ERRC>
using BRENVOX_RESULT = BOOST_OUTCOME_V2_NAMESPACE::basic_result<VALUE, BRENVOX_ERROR<ERRC>, KTL::OUTCOME_IE_POLICY>;
