// The library's debug messages.
#pragma once

#include "trelk/nuk/mem/mem_debug_channel.h"

// Posts the text on the debug channel with the tag "BIG".
inline constexpr MEM_DEBUG_CHANNEL big_debug("BIG");
