#pragma once

#include "trelk/nuk/msg/debug/msg_debug.h"

// The message library's own debug lines: msg_debug(format, ...) at level 2, or msg_debug(level, format, ...).
inline constexpr MSG_DEBUG_CHANNEL msg_debug("MSG");
