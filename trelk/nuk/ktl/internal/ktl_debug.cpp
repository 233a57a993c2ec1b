#include "trelk/nuk/ktl/internal/ktl_debug.h"

#include <cstdarg>

#include "trelk/nuk/mem/mem_messages.h"

void ktl_debug(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    mem_msg_local_vdebug("KTL", format, arguments);
    va_end(arguments);
}
