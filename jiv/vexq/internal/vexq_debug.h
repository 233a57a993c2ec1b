#pragma once

#include "trelk/nuk/msg/debug/msg_debug.h"

// The library's debug output: vexq_debug("%d pages", count).
inline constexpr MSG_DEBUG_CHANNEL vexq_debug("VEXQ");
