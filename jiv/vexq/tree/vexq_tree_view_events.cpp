// How the tree view answers the mouse and the keyboard, and what it draws itself.
#include <QDebug>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

#include "jiv/vexq/internal/vexq_item_view_support.h"
#include "jiv/vexq/tree/internal/vexq_tree_support.h"
#include "jiv/vexq/tree/vexq_tree_item_delegate.h"
#include "jiv/vexq/tree/vexq_tree_view.h"

namespace {

constexpr int LEFTWARDS = -1;
constexpr int RIGHTWARDS = 1;

QModelIndex in_column_if_present(const QModelIndex& index, int column) {
    const QModelIndex sibling = index.siblingAtColumn(column);
    return sibling.isValid() ? sibling : index;
}

}  // namespace

// Clickable icons

QPersistentModelIndex VEXQ_TREE_VIEW::get_icon_down() const {
    return m_icon_down;
}

bool VEXQ_TREE_VIEW::has_clickable_icons() const {
    return (m_style & VEXQ_TREE_STYLE_CLICKABLE_ICONS) != 0 || vexq_is_testing_clickable_icons();
}

// The item at a position, provided that its icon can act as a button.
QModelIndex VEXQ_TREE_VIEW::icon_item_at(const QPoint& position) const {
    const QModelIndex index = has_clickable_icons() ? indexAt(position) : QModelIndex();
    const bool has_our_delegate = dynamic_cast<VEXQ_TREE_ITEM_DELEGATE*>(itemDelegate(index)) != nullptr;
    return has_our_delegate ? index : QModelIndex();
}

bool VEXQ_TREE_VIEW::is_on_icon(const QModelIndex& index, const QPoint& position) const {
    QStyleOptionViewItem option = viewOptions();
    static_cast<VEXQ_TREE_ITEM_DELEGATE*>(itemDelegate(index))->initStyleOption(&option, index);
    option.rect = visualRect(index);
    const QRect icon = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    return icon.isValid() && vexq_icon_button_rect(icon).contains(position);
}

void VEXQ_TREE_VIEW::mousePressEvent(QMouseEvent* event) {
    m_icon_down = QModelIndex();
    const QModelIndex index = event->button() == Qt::LeftButton ? icon_item_at(event->pos()) : QModelIndex();
    update(index);
    if (index.isValid() && is_on_icon(index, event->pos())) {
        qDebug() << "Hit the icon!" << index;
        m_icon_down = index;
    } else {
        QTreeView::mousePressEvent(event);
    }
}

void VEXQ_TREE_VIEW::mouseMoveEvent(QMouseEvent* event) {
    if ((m_style & VEXQ_TREE_STYLE_CLICKABLE_ICONS) == 0 || !m_icon_down.isValid()) {
        QTreeView::mouseMoveEvent(event);
    }
    if (has_clickable_icons()) {
        update(indexAt(event->pos()));
    }
}

void VEXQ_TREE_VIEW::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = icon_item_at(event->pos());
    update(index);
    const bool is_click = index.flags().testFlag(Qt::ItemIsEnabled) && m_icon_down == index &&
                          index.data(VEXQ_TREE_CLICKABLE_ICON_ROLE).toBool() && is_on_icon(index, event->pos());
    m_icon_down = QModelIndex();  // before the signal, whose receiver may delete the view
    if (is_click) {
        qDebug() << "Released over the icon" << index;
        Q_EMIT icon_clicked(index);
    } else {
        QTreeView::mouseReleaseEvent(event);
    }
}

void VEXQ_TREE_VIEW::mouseDoubleClickEvent(QMouseEvent* event) {
    Q_EMIT mouse_double_click(event);
    // The second press of a double click on an icon is a press on the icon like the first, and is consumed as
    // such. The base would take it for a double click on the item whenever the item was the last it saw pressed,
    // which a press on an icon never reaches, and open its editor.
    const QModelIndex index = event->button() == Qt::LeftButton ? icon_item_at(event->pos()) : QModelIndex();
    if (index.isValid() && is_on_icon(index, event->pos())) {
        mousePressEvent(event);
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

// Keyboard

void VEXQ_TREE_VIEW::keyPressEvent(QKeyEvent* event) {
    if (selectionBehavior() != SelectItems) {
        QTreeView::keyPressEvent(event);
        return;
    }
    const QModelIndex start = currentIndex();
    QModelIndex target;
    switch (event->key()) {
        case Qt::Key_Up:
            target = in_column_if_present(moveCursor(MoveUp, event->modifiers()), start.column());
            break;
        case Qt::Key_Down:
            target = in_column_if_present(moveCursor(MoveDown, event->modifiers()), start.column());
            break;
        case Qt::Key_Left:
            target = visible_neighbour(start, LEFTWARDS);
            break;
        case Qt::Key_Right:
            target = visible_neighbour(start, RIGHTWARDS);
            break;
        case Qt::Key_Plus:
            expand(start);
            break;
        case Qt::Key_Minus:
            collapse(start);
            break;
        default:
            QTreeView::keyPressEvent(event);
    }
    if (target.isValid() && target != start) {
        move_by_key(start, target, *event);
        QTreeView::scrollTo(target, EnsureVisible);  // sideways too, unlike our own
    }
}

// As the base view moves by key: Shift extends the range from where it started to the new item, Ctrl moves without
// changing the selection, and a plain move selects the new item alone (each as the selection mode has it).
void VEXQ_TREE_VIEW::move_by_key(const QModelIndex& start, const QModelIndex& target, const QKeyEvent& event) {
    if (!m_range_start.isValid() || start != m_moved_to) {
        m_range_start = start;
    }
    m_moved_to = target;
    const QItemSelectionModel::SelectionFlags command = selectionCommand(target, &event);
    if (command.testFlag(QItemSelectionModel::Current)) {
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        // The rows and columns between the two items, as they are shown.
        setSelection(QRect(visualRect(m_range_start).center(), visualRect(target).center()), command);
    } else {
        selectionModel()->setCurrentIndex(target, command);
        m_range_start = target;
    }
}

QModelIndex VEXQ_TREE_VIEW::visible_neighbour(const QModelIndex& index, int direction) const {
    const QHeaderView& columns = *header();
    for (int visual = columns.visualIndex(index.column()) + direction; visual >= 0 && visual < columns.count();
         visual += direction) {
        if (const int column = columns.logicalIndex(visual); !columns.isSectionHidden(column)) {
            return index.siblingAtColumn(column);
        }
    }
    return {};
}

// Tool tips

bool VEXQ_TREE_VIEW::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QTreeView::viewportEvent(event);
    }
    const auto& request = *static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(request.pos());
    if (!index.isValid()) {
        QToolTip::hideText();
    } else if (!index.data().isValid()) {
        return QTreeView::viewportEvent(event);
    } else if (!vexq_show_item_tool_tip(index, request) && is_text_cut_off(index)) {
        QToolTip::showText(request.globalPos(), index.data().toString());
    }
    return false;
}

bool VEXQ_TREE_VIEW::is_text_cut_off(const QModelIndex& index) const {
    int indents = get_item_level(index);
    if (index.column() == 0 && !rootIsDecorated()) {
        --indents;
    }
    if (index.column() == 0 && index.data(Qt::DecorationRole).isValid()) {
        ++indents;
    }
    return sizeHintForIndex(index).width() + indents * indentation() > columnWidth(index.column());
}

int VEXQ_TREE_VIEW::get_item_level(const QModelIndex& index) const {
    if (!index.isValid()) {
        return -1;
    }
    int level = 0;
    if (index.column() == 0) {
        for (QModelIndex ancestor = index.parent(); ancestor.isValid(); ancestor = ancestor.parent()) {
            ++level;
        }
    }
    return level;
}

// Drawing

QSize VEXQ_TREE_VIEW::sizeHintForIndex(const QModelIndex& index) const {
    QSize size = QTreeView::sizeHintForIndex(index);
    if ((m_style & VEXQ_TREE_STYLE_GRID_LINES) != 0 && size.isValid()) {
        ++size.rheight();
    }
    return size;
}

void VEXQ_TREE_VIEW::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    if ((m_style & VEXQ_TREE_STYLE_GRID_LINES) == 0) {
        return;
    }
    const QPen previous_pen = painter->pen();
    painter->setPen(QColor(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))));

    const QHeaderView& columns = *header();
    const QRect& row = option.rect;
    const int rightmost = columns.visualIndexAt(row.right());
    const int last = rightmost >= 0 ? rightmost : columns.count() - 1;
    int right_end = -1;
    for (int visual = qMax(0, columns.visualIndexAt(row.left())); visual <= last; ++visual) {
        const int column = columns.logicalIndex(visual);
        if (columns.isSectionHidden(column)) {
            continue;
        }
        right_end = columnViewportPosition(column) + columns.sectionSize(column) - 1;
        if (right_end <= painter->window().width()) {
            painter->drawLine(right_end, row.top(), right_end, row.bottom());
        }
    }
    painter->drawLine(row.left(), row.bottom(), right_end, row.bottom());
    painter->setPen(previous_pen);
}

void VEXQ_TREE_VIEW::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    if ((m_style & VEXQ_TREE_STYLE_NO_BRANCHES) == 0) {
        QTreeView::drawBranches(painter, rect, index);
    }
}
