#include "jiv/vexq/tree/vexq_frozen_tree_view.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "jiv/vexq/internal/vexq_check.h"

VEXQ_FROZEN_TREE_VIEW::VEXQ_FROZEN_TREE_VIEW(VEXQ_TREE_VIEW* main_view)
    : VEXQ_TREE_VIEW(main_view), m_main_view(main_view) {
    viewport()->setAttribute(Qt::WA_Hover);  // not every style asks for hover events
}

VEXQ_FROZEN_TREE_VIEW::~VEXQ_FROZEN_TREE_VIEW() = default;

void VEXQ_FROZEN_TREE_VIEW::expand_all() {
    expandAll();
    follow_main_view();
}

void VEXQ_FROZEN_TREE_VIEW::collapse_all() {
    collapseAll();
    follow_main_view();
}

void VEXQ_FROZEN_TREE_VIEW::sync_expanded_state() {
    sync_expanded_state(m_main_view, QModelIndex());
    follow_main_view();
}

void VEXQ_FROZEN_TREE_VIEW::sync_expanded_state(VEXQ_TREE_VIEW* other, const QModelIndex& index) {
    const QAbstractItemModel* view_model = model();
    if (other->model() != view_model) {
        return;
    }
    VEXQ_CHECK(view_model != NULL);
    const int rows = view_model->rowCount(index);
    if (index.isValid() && rows > 0) {
        setExpanded(index, other->isExpanded(index));
    }
    for (int row = 0; row < rows; ++row) {
        sync_expanded_state(other, view_model->index(row, 0, index));
    }
}

void VEXQ_FROZEN_TREE_VIEW::follow_main_view() {
    executeDelayedItemsLayout();  // or the scroll bar still has its old range, and cuts the position short
    verticalScrollBar()->setValue(m_main_view->verticalScrollBar()->value());
}

void VEXQ_FROZEN_TREE_VIEW::mouseMoveEvent(QMouseEvent* event) {
    if (const QModelIndex index = indexAt(event->pos()); index.isValid()) {
        Q_EMIT mouse_hover_entered(index);
    }
    QTreeView::mouseMoveEvent(event);
}

bool VEXQ_FROZEN_TREE_VIEW::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::HoverLeave) {
        Q_EMIT mouse_hover_leave();
    }
    return VEXQ_TREE_VIEW::viewportEvent(event);
}
