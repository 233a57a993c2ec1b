// Questions with a fixed set of buttons.
//
//     MSG_YN question;
//     question.fill_args("Replace %1!s!?/QMSG_REPLACE", path.c_str());
//     if (question.prompt(nullptr) == MSG_PROMPT::MSG_VALUE_YES) { ... }
//
// Where nobody can answer (the console, a disabled id) the answer is the first button: MSG_NYC is the careful choice.
#pragma once

#include "trelk/nuk/msg/message/msg_base.h"
#include "trelk/nuk/msg/message/msg_types.h"

class MSG_EXPORT MSG_PROMPT : public MSG_BASE {
public:
    enum MSG_VALUE : int {
        MSG_VALUE_NONE,  // the prompt was not shown
        MSG_VALUE_OK,
        MSG_VALUE_CANCEL,
        MSG_VALUE_ABORT,
        MSG_VALUE_RETRY,
        MSG_VALUE_IGNORE,
        MSG_VALUE_YES,
        MSG_VALUE_NO,
    };

    virtual MSG_PROMPT_TYPE get_type() const { return m_type; }

    // The name of the button set, such as "YesNoCancel".
    virtual const char* get_type_string() const;

    // Binds the prompt to the report (null: the default one) and asks. The classes below answer one of their buttons.
    virtual MSG_VALUE prompt(MSG_REPORT* report);

    // Asks the active report and returns its answer as it comes.
    virtual MSG_VALUE prompt();

    virtual void set_type(MSG_PROMPT_TYPE type) { m_type = type; }

    // Whether the display should offer "don't show again", and the state in which the user left that box.
    bool get_show_dont_show_again_checkbox() const { return m_show_checkbox; }
    void set_show_dont_show_again_checkbox(bool show) { m_show_checkbox = show; }
    bool get_dont_show_again_checkbox_value() const { return m_checkbox_value; }
    void set_dont_show_again_checkbox_value(bool value) { m_checkbox_value = value; }

    // The answer that a set gives when nobody chooses; MSG_VALUE_NONE for an unknown set.
    static MSG_VALUE get_first_button(MSG_PROMPT_TYPE type);

protected:
    explicit MSG_PROMPT(MSG_REPORT* report = nullptr, MSG_PROMPT_TYPE type = MSG_PROMPT_CANCEL_OK)
        : MSG_BASE(report), m_type(type) {}

    // `answer` if the set has that button, else its first one.
    static MSG_VALUE narrow_answer(MSG_PROMPT_TYPE type, MSG_VALUE answer);

private:
    MSG_PROMPT_TYPE m_type;
    bool m_show_checkbox = false;
    bool m_checkbox_value = false;
};

template <MSG_PROMPT_TYPE BUTTONS>
class MSG_EXPORT MSG_BUTTON_PROMPT : public MSG_PROMPT {
public:
    explicit MSG_BUTTON_PROMPT(MSG_REPORT* report = nullptr) : MSG_PROMPT(report, BUTTONS) {}

    using MSG_PROMPT::prompt;
    MSG_VALUE prompt(MSG_REPORT* report) override { return narrow_answer(BUTTONS, MSG_PROMPT::prompt(report)); }
};

using MSG_CO = MSG_BUTTON_PROMPT<MSG_PROMPT_CANCEL_OK>;
using MSG_O = MSG_BUTTON_PROMPT<MSG_PROMPT_OK>;
using MSG_RC = MSG_BUTTON_PROMPT<MSG_PROMPT_RETRY_CANCEL>;
using MSG_OC = MSG_BUTTON_PROMPT<MSG_PROMPT_OK_CANCEL>;
using MSG_YNC = MSG_BUTTON_PROMPT<MSG_PROMPT_YES_NO_CANCEL>;
using MSG_YN = MSG_BUTTON_PROMPT<MSG_PROMPT_YES_NO>;
using MSG_NYC = MSG_BUTTON_PROMPT<MSG_PROMPT_NO_YES_CANCEL>;
using MSG_ARI = MSG_BUTTON_PROMPT<MSG_PROMPT_ABORT_RETRY_CANCEL>;  // answers Abort, Retry or Ignore
