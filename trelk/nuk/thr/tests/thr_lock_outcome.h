#pragma once

#include <string>

#include "trelk/nuk/thr/thr_interprocess_mutex.h"

// "locked", "busy", "timed out", or the text of another error.
inline std::string thr_lock_outcome(const THR_IP_LOCK_RESULT& result) {
    if (result) {
        return "locked";
    }
    if (dynamic_cast<const THR::ERRC::IP_MUTEX_ALREADY_LOCKED*>(result.error().get()) != nullptr) {
        return "busy";
    }
    if (dynamic_cast<const THR::ERRC::IP_MUTEX_TIMEOUT*>(result.error().get()) != nullptr) {
        return "timed out";
    }
    return result.error().message().to_string();
}
