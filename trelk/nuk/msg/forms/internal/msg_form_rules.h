// What the Tcl and JSON forms of a message have in common.
#pragma once

#include <cstddef>
#include <optional>
#include <ranges>
#include <string_view>

#include "trelk/nuk/msg/location/internal/msg_form_reading.h"
#include "trelk/nuk/msg/message/msg_null.h"
#include "trelk/nuk/msg/message/msg_post.h"

inline constexpr size_t MSG_FORM_MAX_SUB_MESSAGES = 10000;

inline auto msg_written_sub_messages(const MSG_POST& message) {
    return message.sub_messages() | std::views::filter([](const MSG_POST* sub_msg) { return !msg_is_null(sub_msg); }) |
           std::views::take(MSG_FORM_MAX_SUB_MESSAGES);
}

// The type to store for the name of a real type; the severity level of the form tells the rest.
inline std::optional<MSG_POST_TYPE> msg_stored_type_of(std::string_view name) {
    constexpr MSG_POST_TYPE STORED_TYPES[] = {MSG_TYPE_ERROR, MSG_TYPE_INFO,    MSG_TYPE_WARNING, MSG_TYPE_DEBUG,
                                              MSG_TYPE_INFO,  MSG_TYPE_WARNING, MSG_TYPE_INFO};
    for (int real_type = MSG_TYPE_ERROR; real_type <= MSG_TYPE_INVALID; ++real_type) {
        if (name == msg_get_type_string(static_cast<MSG_POST_TYPE>(real_type))) {
            return STORED_TYPES[real_type];
        }
    }
    return std::nullopt;
}

// The forms tell only two kinds of suppression apart.
inline MSG_SUPPRESS_TYPE msg_suppress_type_of(int number) {
    return number != 0 ? MSG_SUPPRESS_ALL : MSG_SUPPRESS_INSTANCE;
}

// Stops a reader for good once the tree that it reads is nested too deeply.
class MSG_NESTING_LIMIT {
public:
    // The root is at level 1.
    bool admits(size_t level) {
        m_is_exceeded = m_is_exceeded || level > MSG_MAX_FORM_NESTING;
        return !m_is_exceeded;
    }

    bool is_exceeded() const { return m_is_exceeded; }

private:
    bool m_is_exceeded = false;
};
