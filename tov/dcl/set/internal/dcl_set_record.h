// What the code that saves and restores sets has in common.
#pragma once

#include <exception>
#include <string>

#include "tov/dcl/error/dcl_result.h"

// The keys that the JSON record of every kind of set has.
inline constexpr const char* DCL_MANAGER_KEY = "manager";
inline constexpr const char* DCL_NAME_KEY = "name";

inline DCL_RESULT<void> dcl_success() {
    return BOOST_OUTCOME_V2_NAMESPACE::success();
}

// The result of the action; or, when it throws, an error of the context followed by the exception's text.
template <class ACTION>
DCL_RESULT<void> dcl_catch_as_error(const std::string& context, ACTION action) {
    try {
        return action();
    } catch (const std::exception& exception) {
        return DCL_ERROR(context + exception.what());
    }
}
