#include "jiv/vexq/internal/vexq_item_view_support.h"

#include <QHelpEvent>
#include <QModelIndex>
#include <QToolTip>
#include <QWidget>

void vexq_keep_active_background(QWidget& view, QPalette::ColorGroup group) {
    QPalette palette = view.palette();
    palette.setColor(group, QPalette::Base, palette.color(QPalette::Active, QPalette::Base));
    view.setPalette(palette);
}

bool vexq_show_item_tool_tip(const QModelIndex& index, const QHelpEvent& event) {
    const QString text = index.data(Qt::ToolTipRole).toString();
    if (text.isEmpty()) {
        return false;
    }
    QToolTip::showText(event.globalPos(), text);
    return true;
}
