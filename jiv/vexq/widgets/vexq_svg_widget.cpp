#include "jiv/vexq/widgets/vexq_svg_widget.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

QPointF aligned_position(const QSizeF& image, const QSizeF& area, Qt::Alignment alignment) {
    // The share of the spare room that lies before the image. Where flags contradict each other, the earlier wins.
    const auto share = [alignment](Qt::Alignment start, Qt::Alignment end, Qt::Alignment middle) {
        if (alignment & start) {
            return 0.0;
        }
        if (alignment & end) {
            return 1.0;
        }
        return alignment & middle ? 0.5 : 0.0;
    };
    const QSizeF spare = area - image;
    return {spare.width() * share(Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter | Qt::AlignJustify),
            spare.height() * share(Qt::AlignTop, Qt::AlignBottom | Qt::AlignBaseline, Qt::AlignVCenter)};
}

}  // namespace

VEXQ_SVG_WIDGET::VEXQ_SVG_WIDGET(const QString& file, QWidget* parent) : QSvgWidget(file, parent) {}

VEXQ_SVG_WIDGET::VEXQ_SVG_WIDGET(QWidget* parent) : QSvgWidget(parent) {}

VEXQ_SVG_WIDGET::~VEXQ_SVG_WIDGET() = default;

void VEXQ_SVG_WIDGET::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);

    const QSizeF natural_size = renderer()->defaultSize();
    if (natural_size.isEmpty()) {
        return;
    }
    const QSize image_size = natural_size.scaled(size(), Qt::KeepAspectRatio).toSize();
    if (image_size.isEmpty()) {
        return;
    }

    // In device pixels, so that the image stays sharp on a scaled screen.
    QPixmap image(image_size * devicePixelRatioF());
    image.fill(m_background);
    QPainter image_painter(&image);
    renderer()->render(&image_painter);
    image_painter.end();
    image.setDevicePixelRatio(devicePixelRatioF());

    painter.drawPixmap(aligned_position(image_size, size(), m_alignment), image);
}
