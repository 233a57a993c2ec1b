// How the tree view answers the mouse and the keyboard, and what it draws itself.
#include <QDebug>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>
#include <utility>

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
    m_pressed_on_icon = index.isValid() && is_on_icon(index, event->pos());
    if (m_pressed_on_icon) {
        qDebug() << "Hit the icon!" << index;
        m_icon_down = index;
    } else {
        QTreeView::mousePressEvent(event);
    }
}

// A press on an icon belongs to the icon, as a press on a button does: the base sees neither it nor the moves and
// the release that follow. It still remembers the item pressed before, and would take that release for a click on
// it, or those moves for a drag from it.
void VEXQ_TREE_VIEW::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed_on_icon) {
        QTreeView::mouseMoveEvent(event);
    }
    if (has_clickable_icons()) {
        update(indexAt(event->pos()));
    }
}

void VEXQ_TREE_VIEW::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = icon_item_at(event->pos());
    update(index);
    const bool pressed_on_icon = std::exchange(m_pressed_on_icon, false);
    const bool is_click = index.flags().testFlag(Qt::ItemIsEnabled) && m_icon_down == index &&
                          index.data(VEXQ_TREE_CLICKABLE_ICON_ROLE).toBool() && is_on_icon(index, event->pos());
    m_icon_down = QModelIndex();  // before the signal, whose receiver may delete the view
    if (is_click) {
        qDebug() << "Released over the icon" << index;
        Q_EMIT icon_clicked(index);
    } else if (!pressed_on_icon) {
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
//
// Under item selection the arrow keys move across the visible columns and never expand or collapse; "+" and "-"
// do. Where the keys lead is told to the base through moveCursor(), so that the base applies Shift and Ctrl from its
// own anchor, which clicks set too, as in any other view.

void VEXQ_TREE_VIEW::keyPressEvent(QKeyEvent* event) {
    if (selectionBehavior() != SelectItems) {
        QTreeView::keyPressEvent(event);
        return;
    }
    const QModelIndex start = currentIndex();
    switch (event->key()) {
        case Qt::Key_Plus:
            expand(start);
            return;
        case Qt::Key_Minus:
            collapse(start);
            return;
        default:
            QTreeView::keyPressEvent(event);
    }
    if (const QModelIndex now = currentIndex(); now.isValid() && now != start) {
        QTreeView::scrollTo(now, EnsureVisible);  // sideways too, unlike our own
    }
}

QModelIndex VEXQ_TREE_VIEW::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if (selectionBehavior() != SelectItems || !current.isValid()) {
        return QTreeView::moveCursor(action, modifiers);
    }
    if (isRightToLeft() && (action == MoveLeft || action == MoveRight)) {
        action = action == MoveLeft ? MoveRight : MoveLeft;
    }
    switch (action) {
        case MoveUp:
        case MoveDown:
            return in_column_if_present(QTreeView::moveCursor(action, modifiers), current.column());
        case MoveLeft:
        case MoveRight: {
            const QModelIndex next = visible_neighbour(current, action == MoveLeft ? LEFTWARDS : RIGHTWARDS);
            return next.isValid() ? next : current;
        }
        default:
            return QTreeView::moveCursor(action, modifiers);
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
