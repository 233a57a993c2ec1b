#include "trelk/nuk/msg/message/msg_error_message.h"

#include <utility>

#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/msg_post.h"

namespace {

void fill_from_line(MSG_POST& message, const BRENVOX_ERROR_MESSAGE::LINE& line) {
    message.set_msg_text(line.text.c_str());
    if (line.id != BRENVOX_ERROR_MESSAGE::NO_ID) {
        message.set_id(line.id);
    }
    if (!line.help_id.empty()) {
        message.set_help_id(line.help_id.c_str());
    }
}

}  // namespace

bool msg_post(const BRENVOX_ERROR_MESSAGE& message, bool as_warning, MSG_REPORT* report) {
    MSG_E root(report);
    if (as_warning) {
        root.set_type(MSG_TYPE_WARNING);
    }

    std::vector<MSG_POST*> msg_stack;  // from the root down to the latest line
    for (const BRENVOX_ERROR_MESSAGE::LINE& line : message.lines()) {
        MSG_POST* target = &root;
        if (line.level > 0) {
            const size_t parent_index = line.level - 1;
            MSG_CHECK(parent_index < msg_stack.size());
            target = new MSG_I();
            msg_stack[parent_index]->add_msg(target);
        }
        msg_stack.resize(line.level);
        msg_stack.push_back(target);
        fill_from_line(*target, line);
    }
    MSG_CHECK_TEXT(!msg_stack.empty(), "BRENVOX_ERROR_MESSAGE should have at least 1 line by construction!");
    return root.post();
}

BRENVOX_ERROR_MESSAGE msg_to_error_message(std::unique_ptr<MSG_POST> message,
                                           std::vector<BRENVOX_ERROR_MESSAGE> sub_messages) {
    return {message->get_msg_text(), message->get_help_id(), message->get_id(), std::move(sub_messages)};
}
