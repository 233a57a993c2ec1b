#pragma once

#include "trelk/nuk/msg/debug/msg_debug.h"

// The library's debug output: dcl_debug("%d sets", count).
inline constexpr MSG_DEBUG_CHANNEL dcl_debug("DCL");
