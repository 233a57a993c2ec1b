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

// The catalogue writes "Up Arrow" for the key that Qt knows as "Up", and "Enter" for either Enter key, where Qt's
// "Enter" is the keypad's alone. The sequence as written comes first, for the menus to show; the one with the main
// Enter key (Return) follows.
QList<QKeySequence> parse_shortcut(QString text) {
    const QKeySequence written(text.remove(" Arrow"), QKeySequence::NativeText);
    int keys[4] = {0, 0, 0, 0};
    bool names_enter = false;
    for (int position = 0; position < written.count(); ++position) {
        keys[position] = written[position];
        if ((keys[position] & ~Qt::KeyboardModifierMask) == Qt::Key_Enter) {
            keys[position] = (keys[position] & Qt::KeyboardModifierMask) | Qt::Key_Return;
            names_enter = true;
        }
    }
    if (!names_enter) {
        return {written};
    }
    return {written, QKeySequence(keys[0], keys[1], keys[2], keys[3])};
}

struct SHORTCUT {
    QList<QKeySequence> keys;
    QString shown_as;  // in the tool tip: a custom shortcut as the catalogue writes it, a standard one as Qt does
};

SHORTCUT shortcut_of(const VEXQ_ACTION_ROW& row) {
    if (*row.custom_shortcut != '\0') {
        return {parse_shortcut(row.custom_shortcut), row.custom_shortcut};
    }
    if (row.standard_key != QKeySequence::UnknownKey) {
        const QKeySequence keys(row.standard_key);  // only the first of the desktop's bindings
        return {{keys}, keys.toString(QKeySequence::PortableText)};
    }
    return {};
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
    const SHORTCUT shortcut = shortcut_of(row);
    if (!shortcut.shown_as.isEmpty()) {
        action->setShortcuts(shortcut.keys);
    }
    action->setStatusTip(row.status_tip);
    if (!shortcut.shown_as.isEmpty()) {
        action->setToolTip(vexq_get_menu_text_without_symbol(id) + " - " + shortcut.shown_as);
    } else if (*row.tool_tip != '\0') {
        action->setToolTip(row.tool_tip);
    }
    if (row.checkable != VEXQ_CHECKABLE::LEFT_ALONE) {
        action->setCheckable(row.checkable == VEXQ_CHECKABLE::ON);
    }
    return action;
}
