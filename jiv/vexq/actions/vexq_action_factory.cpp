#include <QAction>

#include "jiv/vexq/actions/internal/vexq_action_table.h"
#include "jiv/vexq/actions/vexq_actions.h"
#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/app/vexq_logger.h"
#include "jiv/vexq/icons/vexq_icons.h"

namespace {

void register_with_logger(const QAction* action) {
    VEXQ_APP* app = vexq_get_app();
    if (app != nullptr && app->get_logger() != nullptr) {
        app->get_logger()->add_action(action);
    }
}

// The catalogue writes "Up Arrow" for the key that Qt knows as "Up".
QKeySequence parse_shortcut(QString text) {
    return QKeySequence(text.remove(" Arrow"), QKeySequence::NativeText);
}

void set_shortcut_and_tool_tip(QAction& action, VEXQ_ACTION_ENUM id) {
    const VEXQ_ACTION_ROW& row = vexq_action_row(id);
    const auto set_shortcut = [&](const QKeySequence& keys, const QString& shown_as) {
        action.setShortcut(keys);
        action.setToolTip(vexq_get_menu_text_without_symbol(id) + " - " + shown_as);
    };
    if (*row.custom_shortcut != '\0') {
        set_shortcut(parse_shortcut(row.custom_shortcut), row.custom_shortcut);
    } else if (row.standard_key != QKeySequence::UnknownKey) {
        const QKeySequence keys(row.standard_key);
        set_shortcut(keys, keys.toString(QKeySequence::PortableText));
    } else if (*row.tool_tip != '\0') {
        action.setToolTip(row.tool_tip);
    }
}

}  // namespace

VEXQ_APP* vexq_get_app() {
    return qobject_cast<VEXQ_APP*>(QCoreApplication::instance());
}

QAction* vexq_create_action(VEXQ_ACTION_ENUM id, QObject* parent) {
    auto* action = new QAction(parent);
    register_with_logger(action);
    if (!vexq_has_action_row(id)) {
        return action;
    }

    const VEXQ_ACTION_ROW& row = vexq_action_row(id);
    action->setText(row.menu_text);
    if (row.icon != VEXQ_ICON_NONE) {
        action->setIcon(vexq_get_icon(row.icon));
    }
    action->setStatusTip(row.status_tip);
    set_shortcut_and_tool_tip(*action, id);
    action->setCheckable(row.is_checkable);
    return action;
}
