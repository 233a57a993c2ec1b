#include "jiv/vexq/grid/vexq_grid_table_view.h"

#include "jiv/vexq/grid/vexq_grid_table_header_view.h"

VEXQ_GRID_TABLE_VIEW::VEXQ_GRID_TABLE_VIEW(QWidget* parent) : QTableView(parent) {
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize());
}

VEXQ_GRID_TABLE_VIEW::~VEXQ_GRID_TABLE_VIEW() = default;

VEXQ_GRID_TABLE_HEADER_VIEW* VEXQ_GRID_TABLE_VIEW::grid_header_view(Qt::Orientation orientation) const {
    return qobject_cast<VEXQ_GRID_TABLE_HEADER_VIEW*>(orientation == Qt::Horizontal ? horizontalHeader()
                                                                                    : verticalHeader());
}

void VEXQ_GRID_TABLE_VIEW::set_grid_header_view(Qt::Orientation orientation, int levels) {
    using HEADER = VEXQ_GRID_TABLE_HEADER_VIEW;
    if (model() == nullptr) {
        return;
    }
    // The new header answers clicks, shows the hovered and the selected sections, and sorts, as the one it replaces
    // did: the table sorts again by the new header's indicator as it takes it, and the user's sort stays.
    const QHeaderView& old_header = orientation == Qt::Horizontal ? *horizontalHeader() : *verticalHeader();
    const auto take_over = [&old_header](HEADER& header) {
        header.setSectionsClickable(old_header.sectionsClickable());
        header.setHighlightSections(old_header.highlightSections());
        header.setSortIndicatorShown(old_header.isSortIndicatorShown());
        const int sorted_by = old_header.sortIndicatorSection();
        header.setSortIndicator(sorted_by < header.count() ? sorted_by : -1, old_header.sortIndicatorOrder());
    };
    HEADER* header = nullptr;
    if (orientation == Qt::Horizontal) {
        header = new HEADER(Qt::Horizontal, levels, model()->columnCount());
        take_over(*header);
        setHorizontalHeader(header);
        connect(header, &HEADER::section_pressed, this, &VEXQ_GRID_TABLE_VIEW::horizontal_header_section_pressed);
    } else {
        header = new HEADER(Qt::Vertical, model()->rowCount(), levels);
        take_over(*header);
        setVerticalHeader(header);
        connect(header, &HEADER::section_pressed, this, &VEXQ_GRID_TABLE_VIEW::vertical_header_section_pressed);
    }
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, header, &HEADER::selection_change_handler);
    if (isVisible()) {
        header->show();  // Qt leaves a header that joins a visible table hidden
        updateGeometries();
    }
}

void VEXQ_GRID_TABLE_VIEW::horizontal_header_section_pressed(const QSet<int>& sections,
                                                             QItemSelectionModel::SelectionFlags command) {
    select_sections(sections, command, &QTableView::selectColumn);
}

void VEXQ_GRID_TABLE_VIEW::vertical_header_section_pressed(const QSet<int>& sections,
                                                           QItemSelectionModel::SelectionFlags command) {
    select_sections(sections, command, &QTableView::selectRow);
}

// The table has selected the section under the pointer already, as any table does on a press of its header, with
// Shift and Ctrl as they came. This widens that selection to all sections under the pressed cell, as part of it:
// Shift with a key or a click then extends from the current item, and the next press replaces it, as in a plain table.
void VEXQ_GRID_TABLE_VIEW::select_sections(const QSet<int>& sections, QItemSelectionModel::SelectionFlags command,
                                           void (QTableView::*select)(int)) {
    const bool by_columns = select == &QTableView::selectColumn;
    // A Ctrl press on a selected section deselects it and the rest of its cell, however many sections that is.
    const bool deselect = command.testFlag(QItemSelectionModel::Deselect);
    if ((sections.size() < 2 && !deselect) || selectionModel() == nullptr || selectionMode() == NoSelection ||
        selectionMode() == SingleSelection || selectionBehavior() == (by_columns ? SelectRows : SelectColumns)) {
        return;
    }
    const QAbstractItemModel& data = *model();
    const int last_row = data.rowCount(rootIndex()) - 1;
    const int last_column = data.columnCount(rootIndex()) - 1;
    QItemSelection selection;
    for (const int section : sections) {
        if (section >= 0 && section <= (by_columns ? last_column : last_row)) {
            selection.select(by_columns ? data.index(0, section, rootIndex()) : data.index(section, 0, rootIndex()),
                             by_columns ? data.index(last_row, section, rootIndex())
                                        : data.index(section, last_column, rootIndex()));
        }
    }
    // As the header's own logic has it, the press replaces the selection or adds to it.
    const auto clear =
        command.testFlag(QItemSelectionModel::Clear) ? QItemSelectionModel::Clear : QItemSelectionModel::NoUpdate;
    selectionModel()->select(selection, clear |
                                            (deselect ? QItemSelectionModel::Deselect : QItemSelectionModel::Select) |
                                            QItemSelectionModel::Current);
}
