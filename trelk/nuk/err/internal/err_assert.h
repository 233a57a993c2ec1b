// Broken preconditions inside the error library itself. They print the condition and exit with code -1 rather than
// report an internal error, since the library's own reporting may be what has failed.
#pragma once

#include "trelk/h/brenvox_check_sys.h"

#define ERR_ASSERT_TEXT(condition, text) ((condition) ? void(0) : ::brenvox_assertion_failed(text))
#define ERR_ASSERT(condition) ERR_ASSERT_TEXT(condition, #condition)
