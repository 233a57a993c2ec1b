#include "trelk/nuk/big/internal/big_debug.h"

#include <cstdarg>

#include "trelk/nuk/mem/mem_messages.h"

void big_debug(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    mem_msg_local_vdebug("BIG", format, arguments);
    va_end(arguments);
}
