#include "trelk/nuk/cfg_ini/internal/cfg_debug.h"

#include <cstdarg>

#include "trelk/nuk/mem/mem_messages.h"

void cfg_debug(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    mem_msg_local_vdebug("CFG_INI", format, arguments);
    va_end(arguments);
}
