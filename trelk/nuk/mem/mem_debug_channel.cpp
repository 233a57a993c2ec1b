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

namespace {

void post_keeping_errno(const char* tag, const char* format, va_list arguments) {
    const int error = errno;
    mem_msg_local_vdebug(tag, format, arguments);
    errno = error;
}

}  // namespace

#if defined(__clang__)
void MEM_DEBUG_CHANNEL::operator()(const char* format, ...) const {
    if (mem_debug_is_known_off()) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    post_keeping_errno(m_tag, format, arguments);
    va_end(arguments);
}
#endif

void MEM_DEBUG_CHANNEL::post(const char* format, ...) const {
    va_list arguments;
    va_start(arguments, format);
    post_keeping_errno(m_tag, format, arguments);
    va_end(arguments);
}
