#include "jiv/vexq/dialog/internal/vexq_dialog_support.h"

#include <QAction>
#include <QDialog>

#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/vexq/app/vexq_global.h"
#include "trelk/nuk/gen/paths/gen_installation.h"

void vexq_install_f1_help(QDialog& dialog, const char* slot) {
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* action = new QAction("F1 Help", &dialog);
    action->setShortcut(Qt::Key_F1);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    dialog.addAction(action);
    vexq_safe_connect(action, SIGNAL(triggered()), &dialog, slot, Qt::AutoConnection, __FILE__, __LINE__);
}

void vexq_restore_save_geometry(QDialog& dialog, const QString& name, bool save) {
    QString value_name = QString::fromStdString(gen_get_executable_filename()) + name;
    value_name.replace(' ', '_');

    RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::VEXQ);
    if (save) {
        key.set_value(value_name, dialog.saveGeometry());
        return;
    }
    // Not get_value: a title such as "I/O Settings" puts the value into a sub-group, where only value() looks.
    if (const QVariant geometry = key.value(value_name); geometry.isValid()) {
        dialog.restoreGeometry(geometry.toByteArray());
    }
}
