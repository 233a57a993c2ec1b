#pragma once

#include <QHeaderView>
#include <QSet>
#include <memory>

#include "jiv/vexq/grid/vexq_grid_table_header_model.h"

// A table header of several levels, whose cells may be merged across sections and levels.
//
//     header->set_cell_span(0, 0, 1, 2);
//     header->set_cell_data(0, 0, "Delay", Qt::DisplayRole);  // over columns 0 and 1
//
// Rows and columns are those seen on the screen: in a horizontal header a row is a level and a column a section, in a
// vertical one the other way round. The anchor of a cell is the top-left cell of its span, or else the cell itself;
// only anchors are drawn. The cells are the header's own, even after a table has handed it another model.
class VEXQ_EXPORT VEXQ_GRID_TABLE_HEADER_VIEW : public QHeaderView {
    Q_OBJECT

public:
    VEXQ_GRID_TABLE_HEADER_VIEW(Qt::Orientation orientation, int rows, int columns, QWidget* parent = nullptr);
    ~VEXQ_GRID_TABLE_HEADER_VIEW() override;

    // The cell, not its anchor. The first pixel of a level still counts to the level before.
    QModelIndex indexAt(const QPoint& point) const override;

    // Sizes in pixels. A cell without a size, or outside the header, counts as -1.
    int column_span_size(int row, int first_column, int count) const;
    int row_span_size(int column, int first_row, int count) const;
    QSize span_size(const QModelIndex& cell) const;

    QModelIndex get_anchor_index(const QModelIndex& cell) const;

    // The sections under the cell's anchor.
    QSet<int> get_section_set(const QModelIndex& cell) const;

    // Neither repaints. Spans must not overlap, and earlier ones are not cleared.
    void set_cell_data(int row, int column, const QVariant& value, int role);
    void set_cell_span(int row, int column, int row_span, int column_span);

    // Along the header these resize a section, across it a level.
    void set_column_width(int column, int width);
    void set_row_height(int row, int height);

    // Grows cells until their texts fit; nothing shrinks.
    void resize_sections_to_contents();

    // Restoring gives the cells their saved sizes, but resizes no section. Save first.
    void save_as_default_size();
    void resize_sections_to_default();

    // For each section the texts of its levels, joined by blanks.
    QStringList get_flattened_headers(bool top_first) const;

Q_SIGNALS:
    void section_pressed(const QSet<int>& sections, QItemSelectionModel::SelectionFlags command);

    // The pointer has entered or left these sections.
    void section_updated(const QSet<int>& sections);

public Q_SLOTS:
    // Mirrors the selection of the QItemSelectionModel that sends the signal.
    void selection_change_handler(const QItemSelection& selected, const QItemSelection& deselected);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override;
    QSize sectionSizeFromContents(int logical_index) const override;

    void paint_section_cell(QPainter* painter, const QRect& rect, int logical_index, const QModelIndex& anchor) const;

    // In viewport coordinates.
    QRect get_anchor_cell_rect(const QModelIndex& cell) const;

    // What the anchor's text needs in bold, wrapped at its present width.
    QSize get_anchor_cell_size_from_contents(const QModelIndex& cell) const;

protected Q_SLOTS:
    void section_resized(int logical_index, int old_size, int new_size);
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    bool is_horizontal() const;
    // Whether sections run from right to left: a horizontal header in a right-to-left layout.
    bool reverse() const;
    int levels() const;
    int section_count() const;
    QModelIndex cell_at(int level, int section) const;
    QModelIndexList all_cells() const;

    QSet<int> section_set_at(const QPoint& point) const;
    bool section_handle_at(const QPoint& point) const;
    void show_tool_tip(QHelpEvent* event) const;
    void set_hovered_sections(const QSet<int>& sections);
    void update_section_set(const QSet<int>& sections);

    void set_cell_length(const QModelIndex& cell, Qt::Orientation direction, int length);
    void set_column_widths(const QModelIndex& anchor);
    void set_row_heights(const QModelIndex& anchor);
    void announce_thickness();

    Qt::Alignment cell_alignment(const QModelIndex& anchor) const;
    QStyle::State cell_state(const QModelIndex& anchor) const;
    void add_cell_label(QStyleOptionHeader& option, const QModelIndex& anchor) const;
    bool columnIntersectsSelection(int column) const;
    bool rowIntersectsSelection(int row) const;
    bool sectionIntersectsSelection(int section) const;

    QSet<int> m_selected_sections;
    QSet<int> m_hovered_sections;
    std::unique_ptr<VEXQ_GRID_TABLE_HEADER_MODEL> m_cells;
};
