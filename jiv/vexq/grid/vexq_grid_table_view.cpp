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

void VEXQ_GRID_TABLE_VIEW::select_sections(const QSet<int>& sections, QItemSelectionModel::SelectionFlags command,
                                           void (QTableView::*select)(int)) {
    if (command.testFlag(QItemSelectionModel::Clear)) {
        clearSelection();
    }
    const SelectionMode mode = selectionMode();
    setSelectionMode(MultiSelection);  // or each section would replace the one before
    for (const int section : sections) {
        (this->*select)(section);
    }
    setSelectionMode(mode);
}
