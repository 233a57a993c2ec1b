#include "trelk/nuk/msg/process/msg_interface.h"

#include <cstdarg>
#include <memory>

#include "trelk/nuk/msg/debug/msg_debug.h"

constinit MSG_INTERFACE msg_interface_export;

namespace {

template <class MESSAGE>
MESSAGE* create_filled(const char* text, va_list arguments) {
    auto message = std::make_unique<MESSAGE>();
    message->fill_args(text, arguments);
    return message.release();
}

}  // namespace

// Variable arguments cannot be passed on, so each factory has to open them itself.
#define MSG_DEFINE_FACTORY(MESSAGE, name)                                       \
    MESSAGE* MSG_INTERFACE::name(const char* text, unsigned long unused, ...) { \
        va_list arguments;                                                      \
        va_start(arguments, unused);                                            \
        auto* message = create_filled<MESSAGE>(text, arguments);                \
        va_end(arguments);                                                      \
        return message;                                                         \
    }

MSG_DEFINE_FACTORY(MSG_I, create_msg_i)
MSG_DEFINE_FACTORY(MSG_W, create_msg_w)
MSG_DEFINE_FACTORY(MSG_E, create_msg_e)
MSG_DEFINE_FACTORY(MSG_ARI, create_msg_ari)
MSG_DEFINE_FACTORY(MSG_CO, create_msg_co)
MSG_DEFINE_FACTORY(MSG_NYC, create_msg_nyc)
MSG_DEFINE_FACTORY(MSG_O, create_msg_o)
MSG_DEFINE_FACTORY(MSG_OC, create_msg_oc)
MSG_DEFINE_FACTORY(MSG_RC, create_msg_rc)
MSG_DEFINE_FACTORY(MSG_YN, create_msg_yn)
MSG_DEFINE_FACTORY(MSG_YNC, create_msg_ync)

MSG_D* MSG_INTERFACE::create_msg_d(const char* module, const char* text, ...) {
    va_list arguments;
    va_start(arguments, text);
    auto* message = create_filled<MSG_D>(text, arguments);
    va_end(arguments);
    message->set_enabled(module, 0);
    return message;
}

bool MSG_INTERFACE::vdebug(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const bool result = msg_local_vdebug("MSG", format, arguments);
    va_end(arguments);
    return result;
}

void MSG_INTERFACE::set_help_id(MSG_BASE* message, const char* help_id) {
    message->set_help_id(help_id);
}

void MSG_INTERFACE::set_severity_level(MSG_BASE* message, int level) {
    message->set_severity_level(level);
}
