#include "trelk/nuk/mem/mem_debug_channel.h"

#include <cerrno>
#include <cstdarg>

#include "trelk/nuk/mem/mem_messages.h"

constinit std::atomic<uint32_t> mem_debug_switch = 0;

void mem_debug_settings_changed() {
    uint32_t state = mem_debug_switch.load();
    while (!mem_debug_switch.compare_exchange_weak(state, (state + 2) & ~uint32_t{1})) {
    }
}

void mem_debug_known_off_since(uint32_t state) {
    mem_debug_switch.compare_exchange_strong(state, state | 1);
}

#if defined(__clang__)
void MEM_DEBUG_CHANNEL::operator()(const char* format, ...) const {
    if (mem_debug_is_known_off()) {
        return;
    }
    const int error = errno;
    va_list arguments;
    va_start(arguments, format);
    mem_msg_local_vdebug(m_tag, format, arguments);
    va_end(arguments);
    errno = error;
}
#endif

void MEM_DEBUG_CHANNEL::post(const char* format, ...) const {
    const int error = errno;
    va_list arguments;
    va_start(arguments, format);
    mem_msg_local_vdebug(m_tag, format, arguments);
    va_end(arguments);
    errno = error;
}
