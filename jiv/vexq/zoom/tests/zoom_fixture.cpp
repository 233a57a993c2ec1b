#include "jiv/vexq/zoom/tests/zoom_fixture.h"

void PrintTo(const QPoint& point, std::ostream* stream) {
    *stream << '(' << point.x() << ", " << point.y() << ')';
}

void PrintTo(const QSize& size, std::ostream* stream) {
    *stream << size.width() << " x " << size.height();
}

void PrintTo(const QRect& rect, std::ostream* stream) {
    PrintTo(rect.size(), stream);
    PrintTo(rect.topLeft(), &(*stream << " at "));
}

namespace brenvox_testing {

void TEST_VIEW::paint(QPainter* painter, QPaintEvent*, QWidget*, QRect, bool) {
    painter->fillRect(get_logical_rect(), Qt::white);
    for (const QRect& square : m_squares) {
        painter->fillRect(square, Qt::red);
    }
}

void TEST_VIEW::paint_birds_eye_view(QPainter* painter, QPaintEvent* event, QWidget* target, QRect rect) {
    ++m_overview_paints;
    paint(painter, event, target, rect, false);
}

void TEST_VIEW::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    adjust_painter(&painter);
    paint(&painter, event, this, event->rect(), false);
}

ZOOM_WINDOW::ZOOM_WINDOW() {
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidget(m_view);
    m_area->setWidgetResizable(true);
    m_area->set_view(m_view, true);
    m_area->insert_modes(&m_tools);
    m_view->set_logical_size({0, 0, 4000, 2000});
    m_area->resize(800, 600);
    show_and_activate(*m_area);
    settle();
}

void ZOOM_WINDOW::scroll_to(QPoint position) {
    m_area->horizontalScrollBar()->setValue(position.x());
    m_area->verticalScrollBar()->setValue(position.y());
    settle();
}

void perform(QWidget* widget, const DRAG& drag) {
    const auto event = [&](QEvent::Type type, QPoint point) {
        return std::make_unique<QMouseEvent>(
            type, point, widget->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : drag.button,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : drag.button, drag.modifiers);
    };
    if (drag.to != drag.from) {
        QApplication::postEvent(widget, event(QEvent::MouseMove, drag.to).release());
    }
    QMetaObject::invokeMethod(qApp, drag.before_release, Qt::QueuedConnection);
    QApplication::postEvent(widget, event(QEvent::MouseButtonRelease, drag.to).release());
    QApplication::sendEvent(widget, event(QEvent::MouseButtonPress, drag.from).get());
    settle();
}

void settle() {
    // Each round can queue the next: layout, resize, paint, the overview's paint.
    for (int round = 0; round < 6; ++round) {
        QApplication::processEvents();
    }
}

void turn_wheel(QWidget* widget, QPoint position, QPoint angle, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(position, widget->mapToGlobal(position), {}, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(widget, &event);
}

QRect red_bounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 150 && qGreen(pixel) < 100 && qBlue(pixel) < 100) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

}  // namespace brenvox_testing
