// The grid header's cells, spans and sizes. Painting and the mouse are in vexq_grid_table_header_view_events.cpp.
#include "jiv/vexq/grid/vexq_grid_table_header_view.h"

namespace {

constexpr int DEFAULT_LEVEL_HEIGHT = 20;
constexpr int DEFAULT_LEVEL_WIDTH = 60;

QSize size_of(const QModelIndex& cell) {
    return cell.data(Qt::SizeHintRole).toSize();
}

int rows_spanned(const QModelIndex& cell) {
    return qMax(1, cell.data(VEXQ_GRID_ROW_SPAN_ROLE).toInt());
}

int columns_spanned(const QModelIndex& cell) {
    return qMax(1, cell.data(VEXQ_GRID_COLUMN_SPAN_ROLE).toInt());
}

// What each of `count` cells must gain, in whole pixels, to make up for `missing` together.
int share_of(int missing, int count) {
    return missing > 0 ? (missing - 1) / count + 1 : 0;
}

}  // namespace

VEXQ_GRID_TABLE_HEADER_VIEW::VEXQ_GRID_TABLE_HEADER_VIEW(Qt::Orientation orientation, int rows, int columns,
                                                         QWidget* parent)
    : QHeaderView(orientation, parent), m_cells(std::make_unique<VEXQ_GRID_TABLE_HEADER_MODEL>(rows, columns)) {
    qRegisterMetaType<QSet<int>>();
    qRegisterMetaType<QItemSelection>();
    qRegisterMetaType<QItemSelectionModel::SelectionFlags>("QItemSelectionModel::SelectionFlags");

    const QSize size = is_horizontal() ? QSize(defaultSectionSize(), DEFAULT_LEVEL_HEIGHT)
                                       : QSize(DEFAULT_LEVEL_WIDTH, defaultSectionSize());
    for (const QModelIndex& cell : all_cells()) {
        m_cells->setData(cell, size, Qt::SizeHintRole);
    }
    setModel(m_cells.get());
    setDefaultAlignment(Qt::AlignCenter | static_cast<Qt::AlignmentFlag>(Qt::TextWordWrap));
    setAttribute(Qt::WA_Hover);  // not every style asks for hover events
    connect(this, &QHeaderView::sectionResized, this, &VEXQ_GRID_TABLE_HEADER_VIEW::section_resized);
}

VEXQ_GRID_TABLE_HEADER_VIEW::~VEXQ_GRID_TABLE_HEADER_VIEW() = default;

// Cells

bool VEXQ_GRID_TABLE_HEADER_VIEW::is_horizontal() const {
    return orientation() == Qt::Horizontal;
}

bool VEXQ_GRID_TABLE_HEADER_VIEW::reverse() const {
    return is_horizontal() && isRightToLeft();
}

int VEXQ_GRID_TABLE_HEADER_VIEW::levels() const {
    return is_horizontal() ? m_cells->rowCount() : m_cells->columnCount();
}

int VEXQ_GRID_TABLE_HEADER_VIEW::section_count() const {
    return is_horizontal() ? m_cells->columnCount() : m_cells->rowCount();
}

QModelIndex VEXQ_GRID_TABLE_HEADER_VIEW::cell_at(int level, int section) const {
    return is_horizontal() ? m_cells->index(level, section) : m_cells->index(section, level);
}

QModelIndexList VEXQ_GRID_TABLE_HEADER_VIEW::all_cells() const {
    QModelIndexList cells;
    for (int row = 0; row < m_cells->rowCount(); ++row) {
        for (int column = 0; column < m_cells->columnCount(); ++column) {
            cells.append(m_cells->index(row, column));
        }
    }
    return cells;
}

void VEXQ_GRID_TABLE_HEADER_VIEW::set_cell_data(int row, int column, const QVariant& value, int role) {
    m_cells->setData(m_cells->index(row, column), value, role);
}

Qt::Alignment VEXQ_GRID_TABLE_HEADER_VIEW::cell_alignment(const QModelIndex& anchor) const {
    const QVariant alignment = anchor.data(Qt::TextAlignmentRole);
    return alignment.isValid() ? Qt::Alignment(alignment.toInt()) : defaultAlignment();
}

QStringList VEXQ_GRID_TABLE_HEADER_VIEW::get_flattened_headers(bool top_first) const {
    QStringList headers;
    for (int section = 0; section < section_count(); ++section) {
        QModelIndexList seen;
        QStringList texts;
        for (int step = 0; step < levels(); ++step) {
            const QModelIndex anchor = get_anchor_index(cell_at(top_first ? step : levels() - 1 - step, section));
            if (const QString text = anchor.data().toString(); !text.isEmpty() && !seen.contains(anchor)) {
                seen.append(anchor);
                texts.append(text);
            }
        }
        headers.append(texts.join(' '));
    }
    return headers;
}

// Spans

void VEXQ_GRID_TABLE_HEADER_VIEW::set_cell_span(int row, int column, int row_span, int column_span) {
    const QModelIndex anchor = m_cells->index(row, column);
    m_cells->setData(anchor, row_span, VEXQ_GRID_ROW_SPAN_ROLE);
    m_cells->setData(anchor, column_span, VEXQ_GRID_COLUMN_SPAN_ROLE);
    if (!anchor.isValid() || row_span < 1 || column_span < 1) {
        return;
    }
    for (int covered_row = row; covered_row < row + rows_spanned(anchor); ++covered_row) {
        if (column_span > 1) {
            set_cell_data(covered_row, column, column_span, VEXQ_GRID_COLUMN_SPAN_ROLE);
        }
        for (int covered_column = column; covered_column < column + columns_spanned(anchor); ++covered_column) {
            set_cell_data(covered_row, covered_column, anchor, VEXQ_GRID_ANCHOR_INDEX_ROLE);
        }
    }
}

QModelIndex VEXQ_GRID_TABLE_HEADER_VIEW::get_anchor_index(const QModelIndex& cell) const {
    const QModelIndex anchor = cell.data(VEXQ_GRID_ANCHOR_INDEX_ROLE).toModelIndex();
    return anchor.isValid() ? anchor : cell;
}

QSet<int> VEXQ_GRID_TABLE_HEADER_VIEW::get_section_set(const QModelIndex& cell) const {
    const QModelIndex anchor = get_anchor_index(cell);
    if (!anchor.isValid()) {
        return {};
    }
    const int first = is_horizontal() ? anchor.column() : anchor.row();
    const int end = first + (is_horizontal() ? columns_spanned(anchor) : rows_spanned(anchor));
    QSet<int> sections;
    for (int section = first; section < end; ++section) {
        sections.insert(section);
    }
    return sections;
}

// Geometry

int VEXQ_GRID_TABLE_HEADER_VIEW::column_span_size(int row, int first_column, int count) const {
    int width = 0;
    for (int step = 0; step < count; ++step) {
        width += size_of(m_cells->index(row, first_column + step)).width();
    }
    return width;
}

int VEXQ_GRID_TABLE_HEADER_VIEW::row_span_size(int column, int first_row, int count) const {
    int height = 0;
    for (int step = 0; step < count; ++step) {
        height += size_of(m_cells->index(first_row + step, column)).height();
    }
    return height;
}

QSize VEXQ_GRID_TABLE_HEADER_VIEW::span_size(const QModelIndex& cell) const {
    return {column_span_size(cell.row(), cell.column(), columns_spanned(cell)),
            row_span_size(cell.column(), cell.row(), rows_spanned(cell))};
}

QRect VEXQ_GRID_TABLE_HEADER_VIEW::get_anchor_cell_rect(const QModelIndex& cell) const {
    const QModelIndex anchor = get_anchor_index(cell);
    if (!anchor.isValid()) {
        return {};
    }
    const int row = anchor.row();
    const int column = anchor.column();
    if (!is_horizontal()) {
        return {QPoint(column_span_size(row, 0, column), sectionViewportPosition(row)), span_size(anchor)};
    }
    const int leftmost = reverse() ? column + columns_spanned(anchor) - 1 : column;
    return {QPoint(sectionViewportPosition(leftmost), row_span_size(column, 0, row)), span_size(anchor)};
}

QModelIndex VEXQ_GRID_TABLE_HEADER_VIEW::indexAt(const QPoint& point) const {
    const int section = logicalIndexAt(point);
    int depth_left = is_horizontal() ? point.y() : point.x();
    for (int level = 0; level < levels(); ++level) {
        const QModelIndex cell = cell_at(level, section);
        depth_left -= is_horizontal() ? size_of(cell).height() : size_of(cell).width();
        if (depth_left <= 0) {
            return cell;
        }
    }
    return {};
}

QSize VEXQ_GRID_TABLE_HEADER_VIEW::sectionSizeFromContents(int logical_index) const {
    const QSize outermost = size_of(cell_at(0, logical_index));
    return is_horizontal() ? QSize(outermost.width(), row_span_size(logical_index, 0, levels()))
                           : QSize(column_span_size(logical_index, 0, levels()), outermost.height());
}

// Sizing

void VEXQ_GRID_TABLE_HEADER_VIEW::set_cell_length(const QModelIndex& cell, Qt::Orientation direction, int length) {
    QSize size = size_of(cell);
    (direction == Qt::Horizontal ? size.rwidth() : size.rheight()) = length;
    m_cells->setData(cell, size, Qt::SizeHintRole);
}

// QHeaderView caches its size hint, and the table lays its headers out only when told to.
void VEXQ_GRID_TABLE_HEADER_VIEW::announce_thickness() {
    headerDataChanged(orientation(), 0, 0);
    Q_EMIT geometriesChanged();
    viewport()->update();
}

void VEXQ_GRID_TABLE_HEADER_VIEW::section_resized(int logical_index, int /*old_size*/, int new_size) {
    for (int level = 0; level < levels(); ++level) {
        set_cell_length(cell_at(level, logical_index), orientation(), new_size);
    }
    viewport()->update();  // spans reach to both sides of the section
}

void VEXQ_GRID_TABLE_HEADER_VIEW::set_column_width(int column, int width) {
    for (int row = 0; row < m_cells->rowCount(); ++row) {
        set_cell_length(m_cells->index(row, column), Qt::Horizontal, width);
    }
    if (is_horizontal()) {
        resizeSection(column, width);
    } else {
        announce_thickness();
    }
}

void VEXQ_GRID_TABLE_HEADER_VIEW::set_row_height(int row, int height) {
    for (int column = 0; column < m_cells->columnCount(); ++column) {
        set_cell_length(m_cells->index(row, column), Qt::Vertical, height);
    }
    if (is_horizontal()) {
        announce_thickness();
    } else {
        resizeSection(row, height);
    }
}

QSize VEXQ_GRID_TABLE_HEADER_VIEW::get_anchor_cell_size_from_contents(const QModelIndex& cell) const {
    const QModelIndex anchor = get_anchor_index(cell);
    if (!anchor.isValid()) {
        return {};
    }
    QFont bold = font();
    bold.setBold(true);
    const QRect text = QFontMetrics(bold).boundingRect(
        QRect(QPoint(), span_size(anchor)), static_cast<int>(cell_alignment(anchor)), anchor.data().toString());
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin);
    return text.size() + QSize(margin, margin);
}

void VEXQ_GRID_TABLE_HEADER_VIEW::set_column_widths(const QModelIndex& anchor) {
    const int count = columns_spanned(anchor);
    const int share = share_of((get_anchor_cell_size_from_contents(anchor) - span_size(anchor)).width(), count);
    for (int column = anchor.column(); share > 0 && column < anchor.column() + count; ++column) {
        set_column_width(column, size_of(anchor.siblingAtColumn(column)).width() + share);
    }
}

void VEXQ_GRID_TABLE_HEADER_VIEW::set_row_heights(const QModelIndex& anchor) {
    const int count = rows_spanned(anchor);
    const int share = share_of((get_anchor_cell_size_from_contents(anchor) - span_size(anchor)).height(), count);
    for (int row = anchor.row(); share > 0 && row < anchor.row() + count; ++row) {
        set_row_height(row, size_of(anchor.siblingAtRow(row)).height() + share);
    }
}

void VEXQ_GRID_TABLE_HEADER_VIEW::resize_sections_to_contents() {
    for (const QModelIndex& cell : all_cells()) {
        const QModelIndex anchor = get_anchor_index(cell);
        set_row_heights(anchor);
        set_column_widths(anchor);
    }
    viewport()->update();
}

void VEXQ_GRID_TABLE_HEADER_VIEW::save_as_default_size() {
    for (const QModelIndex& cell : all_cells()) {
        m_cells->setData(cell, size_of(cell), VEXQ_GRID_DEFAULT_SIZE_ROLE);
    }
}

void VEXQ_GRID_TABLE_HEADER_VIEW::resize_sections_to_default() {
    for (const QModelIndex& cell : all_cells()) {
        m_cells->setData(cell, cell.data(VEXQ_GRID_DEFAULT_SIZE_ROLE).toSize(), Qt::SizeHintRole);
    }
    announce_thickness();
}
