#include "trelk/nuk/mem/mem_debug_channel.h"

#include <cerrno>
#include <cstdarg>

#include "trelk/nuk/mem/mem_messages.h"

void MEM_DEBUG_CHANNEL::operator()(const char* format, ...) const {
    const int error = errno;
    va_list arguments;
    va_start(arguments, format);
    mem_msg_local_vdebug(m_tag, format, arguments);
    va_end(arguments);
    errno = error;
}
