#include "trelk/nuk/msg/rules/msg_suppress_arg.h"

#include <algorithm>

#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/message/msg_post.h"

MSG_SUPPRESS_ARG::MSG_SUPPRESS_ARG(MSG_POST* msg) {
    if (msg == nullptr) {
        return;
    }
    m_suppress_type = msg->get_suppress_type();
    m_text = msg->get_msg_arg_text();
    m_full_text = msg->get_msg_text();
    for (const MSG_LOCATION* loc : msg->locations()) {
        MSG_CHECK(loc != NULL);
        m_locations.push_back(*loc);
    }
}

MSG_SUPPRESS_ARG::MSG_SUPPRESS_ARG(const MSG_SUPPRESS_ARG& other) = default;

MSG_SUPPRESS_ARG::~MSG_SUPPRESS_ARG() = default;

bool MSG_SUPPRESS_ARG::match_msg(MSG_POST* msg) const {
    MSG_CHECK(msg != NULL);
    const bool same_text = m_text.empty() ? m_full_text == msg->get_msg_text() : m_text == msg->get_msg_arg_text();
    const auto matches = [](const MSG_LOCATION& own, const MSG_LOCATION* other) { return own.match_loc(*other); };
    return same_text && std::ranges::equal(m_locations, msg->locations(), matches);
}
