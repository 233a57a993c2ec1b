#pragma once

#include <QLabel>

#include "jiv/vexq/vexq_export.h"

// A label whose plain text reads from bottom to top, and ends in an ellipsis when it does not fit.
class VEXQ_EXPORT VEXQ_VERTICAL_LABEL : public QLabel {
    Q_OBJECT

public:
    explicit VEXQ_VERTICAL_LABEL(QWidget* parent = nullptr);
    ~VEXQ_VERTICAL_LABEL() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
