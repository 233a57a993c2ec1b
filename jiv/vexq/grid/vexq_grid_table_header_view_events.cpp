// How the grid header paints its cells and follows the mouse and the table's selection.
#include <QHoverEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <utility>

#include "jiv/vexq/grid/vexq_grid_table_header_view.h"

namespace {

QIcon icon_of(const QModelIndex& cell) {
    const QVariant decoration = cell.data(Qt::DecorationRole);
    const auto icon = decoration.value<QIcon>();
    return icon.isNull() ? QIcon(decoration.value<QPixmap>()) : icon;
}

}  // namespace

// Painting

void VEXQ_GRID_TABLE_HEADER_VIEW::paintSection(QPainter* painter, const QRect& /*rect*/, int logical_index) const {
    for (int level = 0; level < levels(); ++level) {
        if (const QModelIndex anchor = get_anchor_index(cell_at(level, logical_index)); anchor.isValid()) {
            paint_section_cell(painter, get_anchor_cell_rect(anchor), logical_index, anchor);
        }
    }
}

void VEXQ_GRID_TABLE_HEADER_VIEW::paint_section_cell(QPainter* painter, const QRect& rect, int logical_index,
                                                     const QModelIndex& anchor) const {
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.state |= cell_state(anchor);
    option.rect = rect;
    option.section = logical_index;
    if (isSortIndicatorShown() && sortIndicatorSection() == logical_index && get_section_set(anchor).size() == 1) {
        option.sortIndicator =
            sortIndicatorOrder() == Qt::DescendingOrder ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
    }
    add_cell_label(option, anchor);

    painter->save();
    if (const QVariant foreground = anchor.data(Qt::ForegroundRole); foreground.canConvert<QBrush>()) {
        option.palette.setBrush(QPalette::ButtonText, foreground.value<QBrush>());
    }
    if (const QVariant background = anchor.data(Qt::BackgroundRole); background.canConvert<QBrush>()) {
        option.palette.setBrush(QPalette::Button, background.value<QBrush>());
        option.palette.setBrush(QPalette::Window, background.value<QBrush>());
        painter->setBrushOrigin(rect.topLeft());
    }
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
}

QStyle::State VEXQ_GRID_TABLE_HEADER_VIEW::cell_state(const QModelIndex& anchor) const {
    QStyle::State state;
    state.setFlag(QStyle::State_Enabled, isEnabled());
    state.setFlag(QStyle::State_Active, window()->isActiveWindow());
    if (sectionsClickable()) {
        const QSet<int> sections = get_section_set(anchor);
        const auto is_selected = [this](int section) { return sectionIntersectsSelection(section); };
        state.setFlag(QStyle::State_MouseOver, sections.intersects(m_hovered_sections));
        state.setFlag(QStyle::State_Sunken, sections.intersects(m_selected_sections));
        state.setFlag(QStyle::State_On, highlightSections() && std::ranges::any_of(sections, is_selected));
    }
    return state;
}

// The icon, and as much of the text as fits beside it and the sort indicator.
void VEXQ_GRID_TABLE_HEADER_VIEW::add_cell_label(QStyleOptionHeader& option, const QModelIndex& anchor) const {
    option.textAlignment = cell_alignment(anchor);
    option.iconAlignment = Qt::AlignVCenter;
    option.text = anchor.data().toString();
    option.icon = icon_of(anchor);
    if (textElideMode() == Qt::ElideNone) {
        return;
    }
    const auto metric = [this](QStyle::PixelMetric which) { return style()->pixelMetric(which, nullptr, this); };
    int margin = 2 * metric(QStyle::PM_HeaderMargin);
    const bool is_arrow_beside_text =
        (style()->styleHint(QStyle::SH_Header_ArrowAlignment, nullptr, this) & Qt::AlignVCenter) != 0;
    if (option.sortIndicator != QStyleOptionHeader::None && is_arrow_beside_text) {
        margin += metric(QStyle::PM_HeaderMarkSize);
    }
    if (!option.icon.isNull()) {
        margin += metric(QStyle::PM_SmallIconSize) + metric(QStyle::PM_HeaderMargin);
    }
    const int label_width = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width();
    option.text = option.fontMetrics.elidedText(option.text, textElideMode(), label_width - margin);
}

// The mouse

bool VEXQ_GRID_TABLE_HEADER_VIEW::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
            show_tool_tip(static_cast<QHelpEvent*>(event));
            break;
        case QEvent::HoverEnter:
            m_hovered_sections.clear();
            [[fallthrough]];
        case QEvent::HoverMove:
            set_hovered_sections(section_set_at(static_cast<QHoverEvent*>(event)->pos()));
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            set_hovered_sections({});
            break;
        default:
            break;
    }
    return QHeaderView::event(event);
}

void VEXQ_GRID_TABLE_HEADER_VIEW::show_tool_tip(QHelpEvent* event) const {
    if (const QModelIndex anchor = get_anchor_index(indexAt(event->pos())); anchor.isValid()) {
        QToolTip::showText(event->globalPos(), anchor.data(Qt::ToolTipRole).toString());
    } else {
        QToolTip::hideText();
        event->ignore();
    }
}

void VEXQ_GRID_TABLE_HEADER_VIEW::set_hovered_sections(const QSet<int>& sections) {
    if (sections != m_hovered_sections) {
        update_section_set(std::exchange(m_hovered_sections, sections));
        update_section_set(sections);
    }
}

void VEXQ_GRID_TABLE_HEADER_VIEW::update_section_set(const QSet<int>& sections) {
    if (sections.isEmpty()) {
        return;
    }
    Q_EMIT section_updated(sections);
    QRect area;
    for (const int section : sections) {
        for (int level = 0; level < levels(); ++level) {
            area |= get_anchor_cell_rect(cell_at(level, section));
        }
    }
    viewport()->update(area);
}

QSet<int> VEXQ_GRID_TABLE_HEADER_VIEW::section_set_at(const QPoint& point) const {
    return get_section_set(indexAt(point));
}

bool VEXQ_GRID_TABLE_HEADER_VIEW::section_handle_at(const QPoint& point) const {
    const QModelIndex anchor = get_anchor_index(indexAt(point));
    if (!anchor.isValid()) {
        return false;
    }
    const QRect cell = get_anchor_cell_rect(anchor);
    int from_start = is_horizontal() ? point.x() - cell.left() : point.y() - cell.top();
    int from_end = is_horizontal() ? cell.right() - point.x() : cell.bottom() - point.y();
    if (reverse()) {
        std::swap(from_start, from_end);
    }
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const bool is_first = (is_horizontal() ? anchor.column() : anchor.row()) == 0;
    return from_end < grip || (from_start < grip && !is_first);
}

void VEXQ_GRID_TABLE_HEADER_VIEW::mousePressEvent(QMouseEvent* event) {
    // With Ctrl a table asks its header's selection model whether the pressed section is selected, and this header's
    // model holds its own cells, so the table would always select: the header tells what the press found instead.
    const auto* table = qobject_cast<const QAbstractItemView*>(parentWidget());
    const int pressed = logicalIndexAt(event->pos());
    const QItemSelectionModel* cells = table != nullptr ? table->selectionModel() : nullptr;
    const bool was_selected = cells != nullptr && pressed >= 0 &&
                              (is_horizontal() ? cells->isColumnSelected(pressed, table->rootIndex())
                                               : cells->isRowSelected(pressed, table->rootIndex()));
    QHeaderView::mousePressEvent(event);
    const QSet<int> sections = section_set_at(event->pos());
    if (!sections.isEmpty() && !section_handle_at(event->pos())) {
        QItemSelectionModel::SelectionFlags command = selectionCommand(indexAt(event->pos()), event);
        if (command.testFlag(QItemSelectionModel::Toggle)) {
            command &= ~QItemSelectionModel::SelectionFlags(QItemSelectionModel::Toggle);
            command |= was_selected ? QItemSelectionModel::Deselect : QItemSelectionModel::Select;
        }
        Q_EMIT section_pressed(sections, command);
    }
}

void VEXQ_GRID_TABLE_HEADER_VIEW::mouseMoveEvent(QMouseEvent* event) {
    setAttribute(Qt::WA_SetCursor);  // makes the base reset the cursor away from its own handles
    QHeaderView::mouseMoveEvent(event);
    if (section_handle_at(event->pos()) && sectionResizeMode(logicalIndexAt(event->pos())) == Interactive) {
        setCursor(is_horizontal() ? Qt::SplitHCursor : Qt::SplitVCursor);
    }
}

// The table's selection

void VEXQ_GRID_TABLE_HEADER_VIEW::selection_change_handler(const QItemSelection& /*selected*/,
                                                           const QItemSelection& /*deselected*/) {
    const auto* source = qobject_cast<QItemSelectionModel*>(sender());
    if (source == nullptr) {
        return;
    }
    m_selected_sections.clear();
    for (const QModelIndex& index : source->selectedIndexes()) {
        m_selected_sections.insert(is_horizontal() ? index.column() : index.row());
    }
    // A table that gets a new model puts its own selection model into its headers; that one is not ours to change.
    if (selectionModel() == nullptr || selectionModel()->model() != m_cells.get()) {
        return;
    }
    QItemSelection mirrored;
    for (const int first : std::as_const(m_selected_sections)) {
        if (m_selected_sections.contains(first - 1)) {
            continue;  // one range serves a whole run of sections
        }
        int last = first;
        while (last + 1 < section_count() && m_selected_sections.contains(last + 1)) {
            ++last;
        }
        mirrored.select(cell_at(0, first), cell_at(levels() - 1, last));
    }
    selectionModel()->select(mirrored, QItemSelectionModel::ClearAndSelect);
}

void VEXQ_GRID_TABLE_HEADER_VIEW::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QHeaderView::selectionChanged(selected, deselected);
    viewport()->update();
}

bool VEXQ_GRID_TABLE_HEADER_VIEW::columnIntersectsSelection(int column) const {
    return selectionModel() != nullptr && selectionModel()->columnIntersectsSelection(column, rootIndex());
}

bool VEXQ_GRID_TABLE_HEADER_VIEW::rowIntersectsSelection(int row) const {
    return selectionModel() != nullptr && selectionModel()->rowIntersectsSelection(row, rootIndex());
}

bool VEXQ_GRID_TABLE_HEADER_VIEW::sectionIntersectsSelection(int section) const {
    return is_horizontal() ? columnIntersectsSelection(section) : rowIntersectsSelection(section);
}
