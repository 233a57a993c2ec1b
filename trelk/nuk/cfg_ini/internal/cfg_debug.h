#pragma once

#include "trelk/nuk/mem/mem_debug_channel.h"

// The library's debug lines, under the tag "CFG_INI".
inline constexpr MEM_DEBUG_CHANNEL cfg_debug("CFG_INI");
