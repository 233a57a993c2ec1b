// The rows of the action catalogue, generated from data/actions.csv.
#pragma once

#include <QKeySequence>

#include "jiv/vexq/actions/vexq_action_auto.h"
#include "jiv/vexq/icons/vexq_icon_auto.h"

// What the factory does with an action's checkability; a new action is not checkable.
enum class VEXQ_CHECKABLE : char { LEFT_ALONE, ON, OFF };

// No text is null; an absent one is empty.
struct VEXQ_ACTION_ROW {
    const char* name;
    const char* menu_text;
    const char* status_tip;
    const char* tool_tip;
    const char* custom_shortcut;
    const char* tcl_function;
    QKeySequence::StandardKey standard_key;
    VEXQ_ICON_ENUM icon;
    VEXQ_CHECKABLE checkable;
};

// The row of a value is at that value less one.
extern const VEXQ_ACTION_ROW VEXQ_ACTION_ROWS[VEXQ_ACTION_COUNT];

inline bool vexq_has_action_row(VEXQ_ACTION_ENUM id) {
    return id >= 1 && id <= VEXQ_ACTION_COUNT;
}

// A value without a row is an internal error.
const VEXQ_ACTION_ROW& vexq_action_row(VEXQ_ACTION_ENUM id);
