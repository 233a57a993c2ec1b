#include "jiv/vexq/grid/vexq_table_view.h"

#include <QHelpEvent>
#include <QToolTip>

#include "jiv/vexq/internal/vexq_item_view_support.h"

VEXQ_TABLE_VIEW::VEXQ_TABLE_VIEW(QWidget* parent) : QTableView(parent) {
    setMouseTracking(true);
    vexq_keep_active_background(*this, QPalette::Inactive);
}

VEXQ_TABLE_VIEW::~VEXQ_TABLE_VIEW() = default;

bool VEXQ_TABLE_VIEW::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QTableView::viewportEvent(event);
    }
    const auto& request = *static_cast<QHelpEvent*>(event);
    const QModelIndex cell = indexAt(request.pos());
    if (!cell.isValid()) {
        QToolTip::hideText();
    } else if (!cell.data().isValid()) {
        return QTableView::viewportEvent(event);
    } else {
        vexq_show_item_tool_tip(cell, request);
    }
    return false;
}
