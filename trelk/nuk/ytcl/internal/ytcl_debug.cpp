#include "trelk/nuk/ytcl/internal/ytcl_debug.h"

#include <cstdarg>

#include "trelk/nuk/mem/mem_messages.h"

void ytcl_debug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    mem_msg_local_vdebug("YTCL", format, args);
    va_end(args);
}
