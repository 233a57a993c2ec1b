#pragma once

#include "trelk/nuk/err/err_check.h"
#include "trelk/nuk/msg/debug/msg_debug.h"

#define PUT_CHECK(condition) ERR_CHECK_TAGGED_TEXT("PUT", condition, #condition)
#define PUT_CHECK_TEXT(condition, text) ERR_CHECK_TAGGED_TEXT("PUT", condition, text)

inline constexpr MSG_DEBUG_CHANNEL put_debug("PUT");
