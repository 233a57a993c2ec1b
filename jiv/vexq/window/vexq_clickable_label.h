#pragma once

#include <QLabel>

#include "jiv/vexq/vexq_export.h"

// A label that reports the press of any mouse button.
class VEXQ_EXPORT VEXQ_CLICKABLE_LABEL : public QLabel {
    Q_OBJECT

public:
    explicit VEXQ_CLICKABLE_LABEL(QWidget* parent = nullptr, Qt::WindowFlags flags = {}) : QLabel(parent, flags) {}

Q_SIGNALS:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* /*event*/) override { Q_EMIT pressed(); }
};
