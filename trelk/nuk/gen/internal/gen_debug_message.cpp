#include "trelk/nuk/gen/internal/gen_debug_message.h"

#include <cstdarg>

#include "trelk/nuk/mem/mem_messages.h"

void gen_debug_message(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    mem_msg_local_vdebug("GEN", format, arguments);
    va_end(arguments);
}
