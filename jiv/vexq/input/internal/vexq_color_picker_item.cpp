#include "jiv/vexq/input/internal/vexq_color_picker_item.h"

#include <QPainter>

namespace {

constexpr int EXTRA_WIDTH = 3;

}  // namespace

VEXQ_COLOR_PICKER_ITEM::VEXQ_COLOR_PICKER_ITEM(const QColor& color, const QString& text, int size, QWidget* parent)
    : QFrame(parent), m_color(color) {
    setToolTip(text);
    set_size(size);
    setMouseTracking(true);
}

void VEXQ_COLOR_PICKER_ITEM::set_selected(bool selected) {
    m_selected = selected;
    update();
}

void VEXQ_COLOR_PICKER_ITEM::set_size(int size) {
    setFixedSize(size + EXTRA_WIDTH, size);
}

void VEXQ_COLOR_PICKER_ITEM::mousePressEvent(QMouseEvent* /*event*/) {
    set_selected(true);
    setFocus();
}

void VEXQ_COLOR_PICKER_ITEM::mouseReleaseEvent(QMouseEvent* /*event*/) {
    set_selected(true);
    Q_EMIT selected(m_color);
}

void VEXQ_COLOR_PICKER_ITEM::mouseMoveEvent(QMouseEvent* /*event*/) {
    setFocus();
    update();
}

void VEXQ_COLOR_PICKER_ITEM::paintEvent(QPaintEvent* /*event*/) {
    // An outline is drawn one pixel wider and taller than its rectangle.
    const auto outline = [this](int inset) { return rect().adjusted(inset, inset, -inset - 1, -inset - 1); };

    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 0));
    if (m_selected) {
        painter.drawRect(outline(0));
    }
    painter.drawRect(outline(1));
    painter.fillRect(rect().adjusted(2, 2, -2, -2), m_color);
    if (hasFocus()) {
        painter.setPen(QPen(Qt::white, 0));
        painter.setCompositionMode(QPainter::CompositionMode_Exclusion);  // shows on any colour
        painter.drawRect(outline(3));
    }
}
