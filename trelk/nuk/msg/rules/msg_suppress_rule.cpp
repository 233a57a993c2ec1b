#include "trelk/nuk/msg/rules/msg_suppress_rule.h"

#include <algorithm>
#include <memory>

#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/msg_post.h"

MSG_SUPPRESS_RULE::MSG_SUPPRESS_RULE(const std::string& help_id) : m_help_id(help_id) {}

MSG_SUPPRESS_RULE::MSG_SUPPRESS_RULE(MSG_POST* msg) {
    if (msg == nullptr) {
        return;
    }
    m_help_id = msg->get_help_id();
    if (!msg->get_suppress()) {
        for (MSG_POST* submsg : msg->sub_messages()) {
            m_sub_rules.push_back(new MSG_SUPPRESS_RULE(submsg));
        }
        return;
    }
    m_suppress = true;
    m_suppress_type = msg->get_suppress_type();
    if (m_suppress_type != MSG_SUPPRESS_ALL) {
        m_args.emplace_back(msg);
    }
}

MSG_SUPPRESS_RULE::MSG_SUPPRESS_RULE(const MSG_SUPPRESS_RULE& other)
    : m_help_id(other.m_help_id),
      m_suppress(other.m_suppress),
      m_suppress_type(other.m_suppress_type),
      m_args(other.m_args) {
    for (const MSG_SUPPRESS_RULE* rule : other.m_sub_rules) {
        MSG_CHECK(rule != NULL);
        m_sub_rules.push_back(new MSG_SUPPRESS_RULE(*rule));
    }
}

MSG_SUPPRESS_RULE::~MSG_SUPPRESS_RULE() {
    clear_sub_rules();
}

void MSG_SUPPRESS_RULE::clear_sub_rules() {
    std::ranges::for_each(m_sub_rules, std::default_delete<MSG_SUPPRESS_RULE>());
    m_sub_rules.clear();
}

template <class ACTION>
bool MSG_SUPPRESS_RULE::any_sub_rule(const MSG_POST& submsg, ACTION action) const {
    return std::ranges::any_of(m_sub_rules, [&](MSG_SUPPRESS_RULE* rule) {
        MSG_CHECK(rule != NULL);
        return rule->m_help_id == submsg.get_help_id() && action(*rule);
    });
}

bool MSG_SUPPRESS_RULE::matches_instance(MSG_POST* msg) const {
    return std::ranges::any_of(m_args, [msg](const MSG_SUPPRESS_ARG& arg) { return arg.match_msg(msg); });
}

bool MSG_SUPPRESS_RULE::add_rule(MSG_POST* msg) {
    MSG_CHECK(msg != NULL);
    if (m_suppress && m_suppress_type == MSG_SUPPRESS_ALL) {
        return true;
    }
    if (!msg->get_suppress()) {
        for (MSG_POST* submsg : msg->sub_messages()) {
            merge_sub_message(submsg);
        }
        return msg->get_num_submsg() != 0;
    }
    m_suppress = true;
    if (msg->get_suppress_type() == MSG_SUPPRESS_ALL) {
        m_suppress_type = MSG_SUPPRESS_ALL;
        m_args.clear();
        clear_sub_rules();
    } else if (!matches_instance(msg)) {
        m_args.emplace_back(msg);
    }
    return true;
}

void MSG_SUPPRESS_RULE::merge_sub_message(MSG_POST* submsg) {
    MSG_CHECK(submsg != NULL);
    if (!any_sub_rule(*submsg, [submsg](MSG_SUPPRESS_RULE& rule) { return rule.add_rule(submsg); })) {
        m_sub_rules.push_back(new MSG_SUPPRESS_RULE(submsg));
    }
}

bool MSG_SUPPRESS_RULE::suppress_msg(MSG_POST* msg, bool hide) const {
    MSG_CHECK(msg != NULL);
    if (!m_suppress) {
        return suppress_sub_messages(msg, hide);
    }
    const bool by_instance = m_suppress_type == MSG_SUPPRESS_INSTANCE;
    if (by_instance && !matches_instance(msg)) {
        return false;
    }
    if (hide && !(by_instance && msg->get_suppress())) {
        msg->set_hidden(true);
    }
    msg->set_suppress(true);
    return true;
}

bool MSG_SUPPRESS_RULE::suppress_sub_messages(MSG_POST* msg, bool hide) const {
    bool suppressed = false;
    for (MSG_POST* submsg : msg->sub_messages()) {
        MSG_CHECK(submsg != NULL);
        suppressed |= any_sub_rule(*submsg, [&](const auto& rule) { return rule.suppress_msg(submsg, hide); });
    }
    return suppressed;
}

void MSG_SUPPRESS_RULE::flag_msg(MSG_POST* msg) const {
    MSG_CHECK_TEXT(msg != nullptr, "no msg parameter");
    if (!msg->get_flag() && matches_instance(msg)) {
        msg->set_flag(true);
    }
    for (MSG_POST* submsg : msg->sub_messages()) {
        MSG_CHECK_TEXT(submsg != nullptr, "msg != NULL");
        if (!submsg->get_flag()) {
            any_sub_rule(*submsg, [submsg](const MSG_SUPPRESS_RULE& rule) {
                rule.flag_msg(submsg);
                return submsg->get_flag();
            });
        }
    }
}
