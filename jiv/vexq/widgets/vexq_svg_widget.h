#pragma once

#include <QColor>
#include <QSvgWidget>

#include "jiv/vexq/vexq_export.h"

// Shows an SVG image as large as fits without distorting it, on a solid background. Without a valid image only the
// background is painted.
class VEXQ_EXPORT VEXQ_SVG_WIDGET : public QSvgWidget {
    Q_OBJECT

public:
    explicit VEXQ_SVG_WIDGET(const QString& file, QWidget* parent = nullptr);
    explicit VEXQ_SVG_WIDGET(QWidget* parent = nullptr);
    ~VEXQ_SVG_WIDGET() override;

    // Both take effect at the next repaint.
    void set_alignment(Qt::Alignment alignment) { m_alignment = alignment; }
    void set_background(const QColor& background) { m_background = background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QColor m_background = palette().color(QPalette::Window);
};
