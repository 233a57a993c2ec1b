#pragma once

#include <QHeaderView>

#include "jiv/vexq/vexq_export.h"

// The horizontal header of a VEXQ_TREE_VIEW. It tells when the pointer enters it.
class VEXQ_EXPORT VEXQ_TREE_HEADER_VIEW : public QHeaderView {
    Q_OBJECT

public:
    explicit VEXQ_TREE_HEADER_VIEW(QWidget* parent = nullptr);
    ~VEXQ_TREE_HEADER_VIEW() override;

Q_SIGNALS:
    void mouse_enter();

protected:
    void enterEvent(QEvent* event) override;
};
