#include "trelk/nuk/msg/message/msg_prompt.h"

#include <algorithm>
#include <array>

#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/report/msg_report.h"

namespace {

using enum MSG_PROMPT::MSG_VALUE;

struct BUTTON_SET {
    const char* name;
    std::array<MSG_PROMPT::MSG_VALUE, 3> buttons;  // filled up with MSG_VALUE_NONE
};

// In the order of MSG_PROMPT_TYPE.
constexpr std::array<BUTTON_SET, 8> BUTTON_SETS = {{
    {"CancelOK", {MSG_VALUE_CANCEL, MSG_VALUE_OK}},
    {"OK", {MSG_VALUE_OK}},
    {"RetryCancel", {MSG_VALUE_RETRY, MSG_VALUE_CANCEL}},
    {"OKCancel", {MSG_VALUE_OK, MSG_VALUE_CANCEL}},
    {"YesNoCancel", {MSG_VALUE_YES, MSG_VALUE_NO, MSG_VALUE_CANCEL}},
    {"YesNo", {MSG_VALUE_YES, MSG_VALUE_NO}},
    {"NoYesCancel", {MSG_VALUE_NO, MSG_VALUE_YES, MSG_VALUE_CANCEL}},
    {"AbortRetryCancel", {MSG_VALUE_ABORT, MSG_VALUE_RETRY, MSG_VALUE_IGNORE}},
}};

bool is_known(MSG_PROMPT_TYPE type) {
    return static_cast<size_t>(type) < BUTTON_SETS.size();
}

const BUTTON_SET& button_set(MSG_PROMPT_TYPE type) {
    MSG_CHECK(is_known(type));
    return BUTTON_SETS[type];
}

}  // namespace

const char* MSG_PROMPT::get_type_string() const {
    return button_set(get_type()).name;
}

MSG_PROMPT::MSG_VALUE MSG_PROMPT::prompt(MSG_REPORT* report) {
    set_report(report);
    return prompt();
}

MSG_PROMPT::MSG_VALUE MSG_PROMPT::prompt() {
    return static_cast<MSG_VALUE>(get_active_report()->prompt(this));
}

MSG_PROMPT::MSG_VALUE MSG_PROMPT::get_first_button(MSG_PROMPT_TYPE type) {
    return is_known(type) ? button_set(type).buttons.front() : MSG_VALUE_NONE;
}

MSG_PROMPT::MSG_VALUE MSG_PROMPT::narrow_answer(MSG_PROMPT_TYPE type, MSG_VALUE answer) {
    const bool is_offered = answer != MSG_VALUE_NONE && std::ranges::count(button_set(type).buttons, answer) != 0;
    return is_offered ? answer : get_first_button(type);
}
