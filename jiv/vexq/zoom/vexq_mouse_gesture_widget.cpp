#include "jiv/vexq/zoom/vexq_mouse_gesture_widget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/zoom/internal/vexq_drag_feedback.h"
#include "jiv/vexq/zoom/internal/vexq_drag_loop.h"
#include "jiv/vexq/zoom/vexq_zoom_scroll_area.h"

namespace {

constexpr int SHORTEST_GESTURE = 10;
constexpr int LABEL_RISE = 32;
constexpr int REPAINT_MARGIN = 100;

void check_arguments(const VEXQ_ZOOM_SCROLL_AREA* scroll_area, const VEXQ_VIEW* view) {
    VEXQ_CHECK(view != nullptr);
    VEXQ_CHECK(scroll_area != nullptr);
}

}  // namespace

VEXQ_MOUSE_GESTURE_WIDGET::VEXQ_MOUSE_GESTURE_WIDGET(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view,
                                                     const QPoint& point)
    : QWidget(view),
      m_scroll_area(scroll_area),
      m_view(view),
      m_label(vexq_create_feedback_label("Gesture Label", this)) {
    VEXQ_CHECK(m_view != nullptr);
    VEXQ_CHECK(m_scroll_area != nullptr);
    initialize_points(point);
    setMouseTracking(true);
}

VEXQ_MOUSE_GESTURE_WIDGET::~VEXQ_MOUSE_GESTURE_WIDGET() = default;

void VEXQ_MOUSE_GESTURE_WIDGET::show_mouse_gesture(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view,
                                                   const QPoint& point) {
    check_arguments(scroll_area, view);
    follow(new VEXQ_MOUSE_GESTURE_WIDGET(scroll_area, view, point));
}

void VEXQ_MOUSE_GESTURE_WIDGET::follow(VEXQ_MOUSE_GESTURE_WIDGET* overlay) {
    VEXQ_DRAG_LOOP loop;
    const VEXQ_SCOPED_CHILD owner(overlay);
    overlay->setGeometry(overlay->m_view->rect());
    overlay->m_event_loop = &loop;
    loop.follow(overlay->m_view, overlay);
}

bool VEXQ_MOUSE_GESTURE_WIDGET::eventFilter(QObject*, QEvent* event) {
    // The command of a finished gesture may track a drag of its own before this filter is removed.
    if (m_event_loop == nullptr) {
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        mouseReleaseEvent(static_cast<QMouseEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        mouseMoveEvent(static_cast<QMouseEvent*>(event));
        return true;
    }
    return false;
}

void VEXQ_MOUSE_GESTURE_WIDGET::initialize_points(const QPoint& point) {
    m_start = mapToParent(point);
    m_current = m_start;
}

void VEXQ_MOUSE_GESTURE_WIDGET::reset_points() {
    m_start = {};
    m_current = {};
}

void VEXQ_MOUSE_GESTURE_WIDGET::stop_event_filter() {
    if (m_event_loop != nullptr) {
        m_label->hide();
        reset_points();
        m_event_loop->exit();
        m_event_loop = nullptr;
    }
    setMouseTracking(false);
}

// ---- Moving ----

void VEXQ_MOUSE_GESTURE_WIDGET::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::LeftButton || event->modifiers() != Qt::NoModifier) {
        stop_event_filter();
        return;
    }
    show();
    update_rect();  // where the indicator was
    m_current = mapToParent(event->pos());
    update_quadrant();
    update_label(event->pos());
    update_rect();
}

void VEXQ_MOUSE_GESTURE_WIDGET::update_quadrant() {
    const QPoint drag = m_current - m_start;
    const bool leftward = drag.x() < 0;
    if (drag.y() >= 0) {
        m_quadrant = leftward ? QUADRANT::DOWN_LEFT : QUADRANT::DOWN_RIGHT;
        return;
    }
    m_quadrant = leftward ? QUADRANT::UP_LEFT : QUADRANT::UP_RIGHT;
    m_factor = static_cast<float>(vexq_drag_percent(leftward ? -drag.y() : drag.y()));
}

QString VEXQ_MOUSE_GESTURE_WIDGET::label_text() {
    QString text;
    switch (m_quadrant) {
        case QUADRANT::UP_RIGHT:
            return "zoom out " + vexq_percent_text(m_factor);
        case QUADRANT::UP_LEFT:
            return "zoom in " + vexq_percent_text(m_factor);
        case QUADRANT::DOWN_LEFT:
            return "zoom fit";
        case QUADRANT::DOWN_RIGHT:
            update_label_for_southeast(text);
            break;
        case QUADRANT::NONE:
            break;
    }
    return text;
}

void VEXQ_MOUSE_GESTURE_WIDGET::update_label(const QPoint& position) {
    vexq_set_feedback_text(m_label, label_text());
    const bool leftward = m_quadrant == QUADRANT::DOWN_LEFT || m_quadrant == QUADRANT::UP_LEFT;
    const int offset = leftward ? -m_label->width() : m_label->fontMetrics().averageCharWidth();
    m_label->move(position + QPoint(offset, -LABEL_RISE));
    m_label->show();
}

void VEXQ_MOUSE_GESTURE_WIDGET::update_label_for_southeast(QString& text) {
    text = "zoom in";
}

// ---- Painting ----

void VEXQ_MOUSE_GESTURE_WIDGET::update_rect() {
    update(QRect(m_start, m_current).normalized() + (QMargins() + REPAINT_MARGIN));
}

void VEXQ_MOUSE_GESTURE_WIDGET::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw_gesture_indicator(painter);
}

void VEXQ_MOUSE_GESTURE_WIDGET::draw_gesture_indicator(QPainter& painter) {
    if (m_start.isNull() || m_current.isNull()) {
        return;
    }
    painter.setPen(vexq_feedback_pen());
    QColor fill = painter.pen().color().lighter(150);
    fill.setAlphaF(0.5);
    painter.setBrush(fill);
    if (m_quadrant == QUADRANT::DOWN_RIGHT) {
        painter.drawRect(QRect(m_start, m_current));
    } else {
        painter.drawLine(m_start, m_current);
    }
}

// ---- Releasing ----

void VEXQ_MOUSE_GESTURE_WIDGET::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint end = mapFromParent(m_current);
    const QRect rect = QRect(mapFromParent(m_start), end).normalized();
    stop_event_filter();
    if (!m_scroll_area) {
        return;
    }

    if (rect.right() - rect.left() < SHORTEST_GESTURE && rect.bottom() - rect.top() < SHORTEST_GESTURE) {
        no_mouse_gesture_action(event);
        return;
    }
    switch (m_quadrant) {
        case QUADRANT::UP_RIGHT:
            return m_scroll_area->zoom_out(nullptr, 100 / m_factor);
        case QUADRANT::UP_LEFT:
            return m_scroll_area->zoom_in(nullptr, m_factor / 100);
        case QUADRANT::DOWN_LEFT:
            return m_scroll_area->zoom_fit();
        case QUADRANT::DOWN_RIGHT:
            return do_action_for_southeast(rect, end);
        case QUADRANT::NONE:
            return;
    }
}

void VEXQ_MOUSE_GESTURE_WIDGET::do_action_for_southeast(const QRect& rect, const QPoint&) {
    const QRect inside = rect.normalized() & m_view->rect();
    if (!inside.isEmpty()) {
        m_scroll_area->zoom_rect(inside);
    }
}

void VEXQ_MOUSE_GESTURE_WIDGET::no_mouse_gesture_action(QMouseEvent* event) {
    m_scroll_area->zoom_mode_no_mouse_gesture(event, true);
}

// ---- Selection mode ----

VEXQ_SELECTION_MODE_MOUSE_GESTURE_WIDGET::VEXQ_SELECTION_MODE_MOUSE_GESTURE_WIDGET(VEXQ_ZOOM_SCROLL_AREA* scroll_area,
                                                                                   VEXQ_VIEW* view, const QPoint& point)
    : VEXQ_MOUSE_GESTURE_WIDGET(scroll_area, view, point) {}

VEXQ_SELECTION_MODE_MOUSE_GESTURE_WIDGET::~VEXQ_SELECTION_MODE_MOUSE_GESTURE_WIDGET() = default;

void VEXQ_SELECTION_MODE_MOUSE_GESTURE_WIDGET::show_mouse_gesture(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view,
                                                                  const QPoint& point) {
    check_arguments(scroll_area, view);
    follow(new VEXQ_SELECTION_MODE_MOUSE_GESTURE_WIDGET(scroll_area, view, point));
}

void VEXQ_SELECTION_MODE_MOUSE_GESTURE_WIDGET::update_label_for_southeast(QString& text) {
    text = m_view->is_rect_selection_enabled() ? "select" : "zoom in";
}

void VEXQ_SELECTION_MODE_MOUSE_GESTURE_WIDGET::do_action_for_southeast(const QRect& rect, const QPoint& point) {
    if (m_view->is_rect_selection_enabled()) {
        m_view->do_rect_selection(rect.normalized() & m_view->rect(), point);
    } else {
        VEXQ_MOUSE_GESTURE_WIDGET::do_action_for_southeast(rect, point);
    }
}

void VEXQ_SELECTION_MODE_MOUSE_GESTURE_WIDGET::no_mouse_gesture_action(QMouseEvent* event) {
    m_view->selection_mode_no_mouse_gesture(event);
}
