#include "trelk/nuk/msg/rules/msg_suppressor.h"

#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/rules/msg_new_suppression.h"

MSG_SUPPRESSOR_BY_RULES::MSG_SUPPRESSOR_BY_RULES(const MSG_NEW_SUPPRESSION_RULE_COLLECTION* rules) : m_rules(rules) {
    MSG_CHECK(rules != NULL);
}

void MSG_SUPPRESSOR_BY_RULES::handle_suppression(MSG_POST* message) {
    MSG_CHECK(message != NULL);
    suppress_if_applicable(message);
    if (message_is_marked(message)) {
        return;
    }
    for (MSG_POST* sub_message : message->sub_messages()) {
        handle_suppression(sub_message);
    }
}

void MSG_SUPPRESSOR_BY_RULES::suppress_if_applicable(MSG_POST* message) {
    MSG_CHECK(message != NULL);
    if (!message->get_suppress() && message->suppressible() && m_rules->is_match(message)) {
        mark_as_suppressed(message);
    }
}

bool MSG_SUPPRESSOR_BY_RULES::message_is_marked(const MSG_POST* message) const {
    MSG_CHECK(message != NULL);
    return message->get_suppress();
}

void MSG_SUPPRESSOR_BY_RULES::mark_as_suppressed(MSG_POST* message) {
    MSG_CHECK(message != NULL);
    message->set_suppress(true);
}

void MSG_SUPPRESSOR_BY_RULES_IN_GUI::mark_as_suppressed(MSG_POST* message) {
    MSG_SUPPRESSOR_BY_RULES::mark_as_suppressed(message);
    message->set_hidden(true);
}
