#include "jiv/vexq/tree/vexq_tree_header_view.h"

VEXQ_TREE_HEADER_VIEW::VEXQ_TREE_HEADER_VIEW(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

VEXQ_TREE_HEADER_VIEW::~VEXQ_TREE_HEADER_VIEW() = default;

void VEXQ_TREE_HEADER_VIEW::enterEvent(QEvent* /*event*/) {
    Q_EMIT mouse_enter();
}
