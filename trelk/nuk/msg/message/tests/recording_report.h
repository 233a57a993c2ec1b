#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/message/msg_prompt.h"
#include "trelk/nuk/msg/report/msg_scoped_report.h"

// While it lives, keeps a copy of every tree that reaches the default report's display, and answers its prompts.
class RECORDING_REPORT : private MSG_DISPLAY {
public:
    std::vector<std::unique_ptr<MSG_POST>> messages;
    std::vector<std::string> questions;  // "<button set>: <text>"
    std::vector<std::string> internal_errors;
    int answer = 0;
    MSG_SCOPED_REPORT report{this};

    std::vector<std::string> texts() const {
        std::vector<std::string> lines;
        for (const auto& message : messages) {
            lines.push_back(message->get_msg_text_with_prefix());
        }
        return lines;
    }

private:
    void post_display(MSG_POST* msg, unsigned /*depth*/) override { messages.emplace_back(msg->clone()); }

    int prompt_display(MSG_PROMPT* prompt) override {
        questions.push_back(prompt->get_type_string() + (": " + prompt->get_msg_text()));
        return answer;
    }

    void internal_error_display(std::string text) override { internal_errors.push_back(std::move(text)); }
};

inline MSG_POST* new_message(MSG_POST_TYPE type, const char* text, int level = 0, unsigned id = 0) {
    auto* message = new MSG_POST();
    message->set_type(type);
    message->set_msg_text(text);
    message->set_severity_level(level);
    message->set_id(id);
    return message;
}

// The tree on one line: "E:a(W:b I:c)".
inline std::string outline(const MSG_POST& message) {
    std::string text = message.get_abbreviated_type_string() + (':' + message.get_msg_text());
    for (const MSG_POST* sub_msg : message.sub_messages()) {
        text += (sub_msg == message.sub_messages().front() ? '(' : ' ') + outline(*sub_msg);
    }
    return message.sub_messages().empty() ? text : text + ')';
}
