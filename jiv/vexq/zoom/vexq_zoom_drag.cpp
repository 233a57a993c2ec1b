#include "jiv/vexq/zoom/vexq_zoom_drag.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/resources/vexq_gdi.h"
#include "jiv/vexq/zoom/internal/vexq_drag_feedback.h"
#include "jiv/vexq/zoom/internal/vexq_drag_loop.h"
#include "jiv/vexq/zoom/vexq_zoom_scroll_area.h"

namespace {

constexpr int LABEL_RISE = 40;  // keeps the label clear of a line that runs downward

}  // namespace

bool VEXQ_ZOOM_DRAG_WIDGET::m_use_zoom_drag = false;

VEXQ_ZOOM_DRAG_WIDGET::VEXQ_ZOOM_DRAG_WIDGET(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* source_view, QPoint point)
    : QWidget(source_view),
      m_start(point),
      m_percent_label(vexq_create_feedback_label("100%", this)),
      m_scroll_area(scroll_area),
      m_source_view(source_view) {
    VEXQ_CHECK(source_view != NULL);
    VEXQ_CHECK(scroll_area != NULL);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    hide();
    m_percent_label->setBackgroundRole(QPalette::Base);
    m_percent_label->setMaximumHeight(percent_text_height);
    m_use_zoom_drag = false;
}

VEXQ_ZOOM_DRAG_WIDGET::~VEXQ_ZOOM_DRAG_WIDGET() = default;

void VEXQ_ZOOM_DRAG_WIDGET::start_zoom_drag(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* source_view,
                                            const QPoint& point) {
    VEXQ_DRAG_LOOP loop;
    const VEXQ_SCOPED_CHILD overlay(new VEXQ_ZOOM_DRAG_WIDGET(scroll_area, source_view, point));
    overlay->update_widget_geometry();
    overlay->on_r_button_down(point);
    overlay->m_event_loop = &loop;
    loop.follow(source_view, overlay);
}

bool VEXQ_ZOOM_DRAG_WIDGET::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        mouseMoveEvent(static_cast<QMouseEvent*>(event));
        return true;
    }
    if (event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    if (!m_use_zoom_drag) {
        stop_event_filter();
        return false;
    }
    mouseReleaseEvent(static_cast<QMouseEvent*>(event));
    return true;
}

void VEXQ_ZOOM_DRAG_WIDGET::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::RightButton) {
        return;
    }
    show();
    m_current = convert_to_widget_coordinate(event->pos());
    m_use_zoom_drag = true;
    update_percent();
    update_view();
}

void VEXQ_ZOOM_DRAG_WIDGET::update_percent() {
    const int rise = m_start.y() - m_current.y();
    m_percent = vexq_drag_percent(rise);
    set_cursor(rise < 0 ? VEXQ_ZOOM_OUT_CURSOR : VEXQ_ZOOM_IN_CURSOR);
    vexq_set_feedback_text(m_percent_label, vexq_percent_text(m_percent));
    m_percent_label->move(m_start - QPoint(percent_text_width / 2, rise < 0 ? LABEL_RISE : 0));
    m_percent_label->show();
}

void VEXQ_ZOOM_DRAG_WIDGET::mouseReleaseEvent(QMouseEvent*) {
    stop_event_filter();
    if (m_percent >= 100) {
        zoom_in(static_cast<float>(m_percent / 100));
    } else {
        zoom_out(static_cast<float>(100 / m_percent));
    }
}

void VEXQ_ZOOM_DRAG_WIDGET::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    draw_line(painter);
}

void VEXQ_ZOOM_DRAG_WIDGET::draw_line(QPainter& painter) {
    painter.setFont(VEXQ_FONT(VEXQ_ZOOM_DRAG_FONT));
    painter.setPen(vexq_feedback_pen());
    painter.drawLine(QLineF(m_start, m_current));
}

void VEXQ_ZOOM_DRAG_WIDGET::stop_event_filter() {
    hide();
    m_percent_label->hide();
    set_cursor(VEXQ_ZOOM_IN_CURSOR);
    if (m_event_loop != nullptr && m_event_loop->isRunning()) {
        m_event_loop->exit();
    }
}

QRect VEXQ_ZOOM_DRAG_WIDGET::get_rect() const {
    return m_source_view->rect();
}

void VEXQ_ZOOM_DRAG_WIDGET::set_cursor(VEXQ_CURSOR_ENUM cursor) {
    m_source_view->setCursor(vexq_get_cursor(cursor));
}

void VEXQ_ZOOM_DRAG_WIDGET::update_view() {
    m_source_view->update();
}

void VEXQ_ZOOM_DRAG_WIDGET::update_widget_geometry() {
    setGeometry(get_rect());
}

void VEXQ_ZOOM_DRAG_WIDGET::zoom_in(float factor) {
    if (m_scroll_area) {
        m_scroll_area->zoom_in(nullptr, factor);
    }
}

void VEXQ_ZOOM_DRAG_WIDGET::zoom_out(float factor) {
    if (m_scroll_area) {
        m_scroll_area->zoom_out(nullptr, factor);
    }
}

void VEXQ_ZOOM_DRAG_WIDGET::on_r_button_down(QPoint point) {
    m_start = convert_to_widget_coordinate(point);
    m_current = m_start;
}
