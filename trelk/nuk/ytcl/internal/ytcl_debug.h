// The library's debug messages.
#pragma once

#include "trelk/nuk/mem/mem_debug_channel.h"

// Posts the text on the debug channel with the tag "YTCL".
inline constexpr MEM_DEBUG_CHANNEL ytcl_debug("YTCL");
