#pragma once

#include <QSet>
#include <QTableView>

#include "jiv/vexq/vexq_export.h"

class VEXQ_GRID_TABLE_HEADER_VIEW;

// A compact table that can carry headers of several levels. Pressing a header cell selects all that lies under it.
class VEXQ_EXPORT VEXQ_GRID_TABLE_VIEW : public QTableView {
    Q_OBJECT

public:
    explicit VEXQ_GRID_TABLE_VIEW(QWidget* parent = nullptr);
    ~VEXQ_GRID_TABLE_VIEW() override;

    // Null while that header is a standard one. The table owns it.
    VEXQ_GRID_TABLE_HEADER_VIEW* grid_header_view(Qt::Orientation orientation) const;

    // Replaces a header by an empty grid header that fits the present model; does nothing without a model. Call it
    // again when the model, or its number of sections, has changed.
    virtual void set_grid_header_view(Qt::Orientation orientation, int levels);

protected Q_SLOTS:
    void horizontal_header_section_pressed(const QSet<int>& sections, QItemSelectionModel::SelectionFlags command);
    void vertical_header_section_pressed(const QSet<int>& sections, QItemSelectionModel::SelectionFlags command);

private:
    void select_sections(const QSet<int>& sections, QItemSelectionModel::SelectionFlags command,
                         void (QTableView::*select)(int));
};
