#include "trelk/nuk/msg/message/msg_creator.h"

#include <cstdarg>

#include "trelk/nuk/msg/message/msg_null.h"
#include "trelk/nuk/msg/rules/msg_index.h"

namespace {

std::unique_ptr<MSG_POST> new_null_message(MSG_POST_TYPE type) {
    if (type == MSG_TYPE_WARNING) {
        return std::make_unique<MSG_W_NULL>();
    }
    return std::make_unique<MSG_I_NULL>();
}

std::unique_ptr<MSG_POST> new_message(MSG_POST_TYPE type) {
    switch (type) {
        case MSG_TYPE_WARNING:
            return std::make_unique<MSG_W>();
        case MSG_TYPE_INFO:
            return std::make_unique<MSG_I>();
        default:
            return std::make_unique<MSG_E>();
    }
}

}  // namespace

std::unique_ptr<MSG_POST> msg_vcreate_from_definition(const MSG_DEFINITION& definition, va_list args) {
    if (definition.type != MSG_TYPE_ERROR && MSG_INDEX::get_default_index()->is_suppressed_globally(definition.id)) {
        return new_null_message(definition.type);
    }
    std::unique_ptr<MSG_POST> message = new_message(definition.type);
    message->fill_args(definition.format, args);
    message->set_id(definition.id);
    return message;
}

std::unique_ptr<MSG_POST> msg_create_from_definition(const MSG_DEFINITION* definition, ...) {
    va_list args;
    va_start(args, definition);
    std::unique_ptr<MSG_POST> message = msg_vcreate_from_definition(*definition, args);
    va_end(args);
    return message;
}
