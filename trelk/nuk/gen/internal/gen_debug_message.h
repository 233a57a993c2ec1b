#pragma once

#include "trelk/nuk/mem/mem_debug_channel.h"

// The library's debug lines, under the tag "GEN".
inline constexpr MEM_DEBUG_CHANNEL gen_debug_message("GEN");
