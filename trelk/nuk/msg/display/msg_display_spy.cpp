#include "trelk/nuk/msg/display/msg_display_spy.h"

#include <iostream>
#include <utility>

#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/report/msg_report.h"

namespace {

template <class T>
T pop_last(std::vector<T>& entries) {
    if (entries.empty()) {
        return {};
    }
    T last = std::move(entries.back());
    entries.pop_back();
    return last;
}

}  // namespace

void MSG_DISPLAY_SPY::post_display(MSG_POST* msg, unsigned depth) {
    store_msg_info(msg, depth);
    for (MSG_POST* sub_msg : msg->sub_messages()) {
        post_display(sub_msg, depth + 1);
    }
}

void MSG_DISPLAY_SPY::store_msg_info(MSG_POST* msg, unsigned depth) {
    if (msg->get_type() == MSG_TYPE_DEBUG && !m_debug_messages) {
        return;
    }
    m_msgs.push_back(msg->get_msg_text_with_loc());
    m_indents.push_back(depth);
    m_ids.push_back(msg->get_id());
    m_args.push_back(msg->get_msg_arg_text());
}

std::string MSG_DISPLAY_SPY::pop_last_msg() {
    return pop_last(m_msgs);
}

std::string MSG_DISPLAY_SPY::pop_last_args() {
    return pop_last(m_args);
}

unsigned MSG_DISPLAY_SPY::pop_last_id() {
    return pop_last(m_ids);
}

unsigned MSG_DISPLAY_SPY::pop_last_indent() {
    return pop_last(m_indents);
}

void MSG_DISPLAY_SPY::dump_messages_to_cout() const {
    for (const std::string& text : m_msgs) {
        std::cout << text << std::endl;
    }
}

bool MSG_DISPLAY_SPY::message_is_disabled(MSG_POST* msg) {
    if (msg->get_id() == 0) {
        return true;
    }
    MSG_REPORT fresh_report(this);
    MSG_REPORT* const own_report = msg->get_active_report();
    const size_t size_before = size();
    msg->set_report(&fresh_report);
    msg->post();
    msg->set_report(own_report);
    return size() != size_before + 1 || pop_last_id() != msg->get_id();
}
