#pragma once

#include "trelk/nuk/err/err_check.h"
#include "trelk/nuk/mem/mem_debug_channel.h"

#define FIO_CHECK(condition) ERR_CHECK_TAGGED_TEXT("FIO", condition, #condition)
#define FIO_FAIL(text) ERR_FAIL_TAGGED("FIO", text)

// A printf-style debug line of this library. Leaves errno as it was.
inline constexpr MEM_DEBUG_CHANNEL fio_debug_message("FIO");
