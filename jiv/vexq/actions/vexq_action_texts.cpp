#include "jiv/vexq/actions/internal/vexq_action_table.h"
#include "jiv/vexq/actions/vexq_actions.h"
#include "jiv/vexq/internal/vexq_name_index.h"

const char* vexq_get_menu_text(VEXQ_ACTION_ENUM id) {
    return vexq_action_row(id).menu_text;
}

const char* vexq_get_statustip(VEXQ_ACTION_ENUM id) {
    return vexq_action_row(id).status_tip;
}

const char* vexq_get_tooltip(VEXQ_ACTION_ENUM id) {
    return vexq_action_row(id).tool_tip;
}

const char* vexq_get_tcl_function(VEXQ_ACTION_ENUM id) {
    return vexq_action_row(id).tcl_function;
}

const char* vexq_get_custom_shortcut(VEXQ_ACTION_ENUM id) {
    return vexq_action_row(id).custom_shortcut;
}

QString vexq_get_menu_text_without_symbol(VEXQ_ACTION_ENUM id) {
    // A literal ampersand is spelt out while the mnemonic marks are removed.
    return QString(vexq_get_menu_text(id)).replace(" && ", " AND ").remove('&').remove("...").replace(" AND ", " & ");
}

QString vexq_get_action_enum_string(VEXQ_ACTION_ENUM id) {
    return vexq_has_action_row(id) ? QString(vexq_action_row(id).name) : QString();
}

VEXQ_ACTION_ENUM vexq_get_action_enum(const QString& name) {
    static const auto index = vexq_index_by_name<VEXQ_ACTION_ENUM>(VEXQ_ACTION_ROWS);
    return index.value(name, VEXQ_ACTION_NONE);
}
