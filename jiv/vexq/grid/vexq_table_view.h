#pragma once

#include <QTableView>

#include "jiv/vexq/vexq_export.h"

// A plain table that tracks the mouse, keeps its background in an inactive window, and shows a tool tip only for a
// cell that has one.
class VEXQ_EXPORT VEXQ_TABLE_VIEW : public QTableView {
    Q_OBJECT

public:
    explicit VEXQ_TABLE_VIEW(QWidget* parent = nullptr);
    ~VEXQ_TABLE_VIEW() override;

protected:
    bool viewportEvent(QEvent* event) override;
};
