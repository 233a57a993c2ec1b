#include "trelk/nuk/xml/xml_debug.h"

#include <atomic>

#include "trelk/nuk/xml/internal/xml_message.h"

namespace {

constinit std::atomic<XML_VDEBUG_CALLBACK> g_callback{nullptr};

}  // namespace

void xml_set_msg_local_vdebug_callback(XML_VDEBUG_CALLBACK callback) {
    g_callback = callback;
}

bool xml_msg_local_vdebug(const char* sub_system, MSG_D_LEVEL level, const char* format, va_list arguments) {
    const XML_VDEBUG_CALLBACK callback = g_callback;
    return callback != nullptr && callback(sub_system, level, format, arguments);
}

void xml_debug(MSG_D_LEVEL level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    xml_msg_local_vdebug("XML", level, format, arguments);
    va_end(arguments);
}
