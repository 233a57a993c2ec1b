#pragma once

#include "trelk/nuk/msg/debug/msg_debug.h"
#include "trelk/nuk/msg/msg_check.h"

#define RIZI_CHECK(condition) MSG_CHECK_TAGGED_TEXT("RIZI", condition, #condition)
#define RIZI_CHECK_TEXT(condition, text) MSG_CHECK_TAGGED_TEXT("RIZI", condition, text)

inline constexpr MSG_DEBUG_CHANNEL rizi_debug("RIZI");
