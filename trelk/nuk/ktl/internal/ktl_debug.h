#pragma once

#include "trelk/nuk/mem/mem_debug_channel.h"

// The library's debug lines, under the tag "KTL".
inline constexpr MEM_DEBUG_CHANNEL ktl_debug("KTL");
