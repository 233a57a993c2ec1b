#include "jiv/vexq/controls/vexq_vertical_label.h"

#include <QStylePainter>

VEXQ_VERTICAL_LABEL::VEXQ_VERTICAL_LABEL(QWidget* parent) : QLabel(parent) {}

VEXQ_VERTICAL_LABEL::~VEXQ_VERTICAL_LABEL() = default;

QSize VEXQ_VERTICAL_LABEL::sizeHint() const {
    return QLabel::sizeHint().transposed();
}

QSize VEXQ_VERTICAL_LABEL::minimumSizeHint() const {
    return QLabel::minimumSizeHint().transposed();
}

void VEXQ_VERTICAL_LABEL::paintEvent(QPaintEvent* /*event*/) {
    const QRect area = contentsRect() - (QMargins() + margin());
    QStylePainter painter(this);
    painter.translate(area.left(), area.top() + area.height());
    painter.rotate(-90);
    painter.drawItemText(QRect(QPoint(), area.size().transposed()), static_cast<int>(alignment()), palette(),
                         isEnabled(), fontMetrics().elidedText(text(), Qt::ElideRight, area.height()),
                         foregroundRole());
}
