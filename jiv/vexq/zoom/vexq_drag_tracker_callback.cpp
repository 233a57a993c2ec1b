#include "jiv/vexq/zoom/vexq_drag_tracker_callback.h"

#include <QRubberBand>
#include <QScrollArea>
#include <QTimer>

#include "jiv/vexq/internal/vexq_check.h"

namespace {

constexpr int SCROLL_INTERVAL_MS = 300;
constexpr int SCROLL_MARGIN = 50;

}  // namespace

VEXQ_DRAG_TRACKER_CALLBACK::VEXQ_DRAG_TRACKER_CALLBACK() = default;

VEXQ_DRAG_TRACKER_CALLBACK::~VEXQ_DRAG_TRACKER_CALLBACK() = default;

QPoint VEXQ_DRAG_TRACKER_CALLBACK::adjust_mouse_point(const QPoint& point) {
    return point;
}

VEXQ_RECT_DRAG_TRACKER_CALLBACK::VEXQ_RECT_DRAG_TRACKER_CALLBACK(QWidget* widget, QPoint start,
                                                                 QScrollArea* scroll_area)
    : m_start(start), m_rect(start, QSize(0, 0)), m_scroll_area(scroll_area), m_fixed1(start), m_fixed2(start) {
    show_band(widget);
}

VEXQ_RECT_DRAG_TRACKER_CALLBACK::VEXQ_RECT_DRAG_TRACKER_CALLBACK(QWidget* widget, QPoint start, QPoint fixed1,
                                                                 QPoint fixed2, QScrollArea* scroll_area)
    : m_start(fixed1),
      m_scroll_area(scroll_area),
      m_fixed1(fixed1),
      m_fixed2(fixed2),
      m_horizontal_extent_fixed(fixed1.x() != fixed2.x()),
      m_vertical_extent_fixed(fixed1.y() != fixed2.y()) {
    VEXQ_CHECK_TEXT(!m_horizontal_extent_fixed || !m_vertical_extent_fixed, "Incorrect fixed points");
    m_rect = rect_to(m_fixed1 == m_fixed2 ? m_fixed1 : start);
    show_band(widget);
}

VEXQ_RECT_DRAG_TRACKER_CALLBACK::~VEXQ_RECT_DRAG_TRACKER_CALLBACK() {
    delete m_rubber_band;
}

void VEXQ_RECT_DRAG_TRACKER_CALLBACK::show_band(QWidget* widget) {
    m_rubber_band = new QRubberBand(QRubberBand::Rectangle, widget);
    m_rubber_band->setGeometry(m_rect);
    m_rubber_band->setMouseTracking(true);
    m_rubber_band->show();

    if (!m_scroll_area) {
        return;
    }
    m_scroll_timer = new QTimer(this);
    connect(m_scroll_timer, &QTimer::timeout, this, &VEXQ_RECT_DRAG_TRACKER_CALLBACK::drag_scroll_timer);
    m_scroll_timer->start(SCROLL_INTERVAL_MS);
}

QRect VEXQ_RECT_DRAG_TRACKER_CALLBACK::rect_to(const QPoint& pointer) const {
    const QPoint free_corner(m_horizontal_extent_fixed ? m_fixed2.x() : pointer.x(),
                             m_vertical_extent_fixed ? m_fixed2.y() : pointer.y());
    return QRect(m_start, free_corner).normalized();
}

void VEXQ_RECT_DRAG_TRACKER_CALLBACK::update_drag_position(const QPoint&, const QPoint& to) {
    if (!m_rubber_band) {
        return;
    }
    m_rect = rect_to(to);
    if (const QWidget* widget = m_rubber_band->parentWidget()) {
        m_rect &= widget->rect();
    }
    m_rubber_band->setGeometry(m_rect);
}

QRect VEXQ_RECT_DRAG_TRACKER_CALLBACK::get_geometry() {
    return cancelled() || !m_rubber_band ? QRect() : m_rubber_band->geometry();
}

void VEXQ_RECT_DRAG_TRACKER_CALLBACK::drag_scroll_timer() {
    if (!m_rubber_band || !m_scroll_area) {
        return;
    }
    const QPoint pointer = m_rubber_band->mapToParent(m_rubber_band->mapFromGlobal(QCursor::pos()));
    m_scroll_area->ensureVisible(pointer.x(), pointer.y(), SCROLL_MARGIN, SCROLL_MARGIN);
}
