#pragma once

#include <vector>

#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/message/msg_prompt.h"
#include "trelk/nuk/msg/report/msg_scoped_report.h"

namespace brenvox_testing {

// While it lives, answers the prompts of the default report and records their message numbers.
struct PROMPT_RECORDER : MSG_DISPLAY {
    int prompt_display(MSG_PROMPT* prompt) override {
        m_ids.push_back(prompt->get_id());
        return m_answer;
    }

    MSG_PROMPT::MSG_VALUE m_answer = MSG_PROMPT::MSG_VALUE_OK;
    std::vector<unsigned> m_ids;
    MSG_SCOPED_REPORT m_report{this};
};

}  // namespace brenvox_testing
