#include "jiv/vexq/zoom/vexq_magnifying_glass_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "jiv/vexq/icons/vexq_global_images.h"
#include "jiv/vexq/zoom/internal/vexq_drag_loop.h"
#include "jiv/vexq/zoom/vexq_zoom_scroll_area.h"

namespace {

constexpr double RADIUS_PER_SIZE = 50;
constexpr double LARGEST_SIZE = 5;
constexpr double RADII_PER_SIDE = 3;
constexpr double HANDLE_ROUNDING = 15;

}  // namespace

double VEXQ_MAGNIFYING_GLASS_WIDGET::s_size_factor = 2;
double VEXQ_MAGNIFYING_GLASS_WIDGET::s_scale_factor = 3;

VEXQ_MAGNIFYING_GLASS_WIDGET::VEXQ_MAGNIFYING_GLASS_WIDGET(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view,
                                                           QPoint global_point)
    : QWidget(scroll_area), m_scroll_area(scroll_area), m_view(view), m_radius(s_size_factor * RADIUS_PER_SIZE) {
    update_widget_geometry(convert_to_widget_coordinate(global_point));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

VEXQ_MAGNIFYING_GLASS_WIDGET::~VEXQ_MAGNIFYING_GLASS_WIDGET() = default;

void VEXQ_MAGNIFYING_GLASS_WIDGET::magnifying(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view,
                                              QPoint global_point) {
    VEXQ_DRAG_LOOP loop;
    const QPointer<VEXQ_VIEW> live_view = view;
    const VEXQ_SCOPED_CHILD glass(new VEXQ_MAGNIFYING_GLASS_WIDGET(scroll_area, view, global_point));
    glass->m_event_loop = &loop;
    glass->show();
    view->setCursor(Qt::CrossCursor);
    loop.follow(view, glass);
    if (live_view) {
        view->setCursor(vexq_get_cursor(VEXQ_MAGNIFYING_CURSOR));
    }
}

bool VEXQ_MAGNIFYING_GLASS_WIDGET::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            QWidget::event(event);  // on to the handlers below
            return true;
        default:
            return false;
    }
}

void VEXQ_MAGNIFYING_GLASS_WIDGET::mousePressEvent(QMouseEvent* event) {
    mouseMoveEvent(event);
}

void VEXQ_MAGNIFYING_GLASS_WIDGET::mouseReleaseEvent(QMouseEvent*) {
    if (m_event_loop != nullptr) {
        m_event_loop->exit();
    }
}

void VEXQ_MAGNIFYING_GLASS_WIDGET::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::LeftButton) {
        update_widget_geometry(convert_to_widget_coordinate(event->globalPos()));
    }
}

void VEXQ_MAGNIFYING_GLASS_WIDGET::wheelEvent(QWheelEvent* event) {
    event->accept();
    const double step = event->angleDelta().y() > 0 ? 1 : -1;
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        s_size_factor = std::clamp(s_size_factor + step, 1.0, LARGEST_SIZE);
        m_radius = s_size_factor * RADIUS_PER_SIZE;
        update_widget_geometry(m_center);
    } else {
        s_scale_factor = std::max(s_scale_factor + step, 1.0);
        update();
    }
}

void VEXQ_MAGNIFYING_GLASS_WIDGET::update_widget_geometry(const QPoint& center) {
    m_center = center;
    setGeometry(get_bounding_box(center, m_radius, 0));
}

QRect VEXQ_MAGNIFYING_GLASS_WIDGET::get_bounding_box(const QPointF& center, double radius, double margin) {
    const double reach = radius + margin;
    const int side = qRound(reach * RADII_PER_SIDE);
    return {qRound(center.x() - reach), qRound(center.y() - reach), side, side};
}

QPoint VEXQ_MAGNIFYING_GLASS_WIDGET::convert_to_widget_coordinate(const QPoint& global_point) const {
    return mapToParent(mapFromGlobal(global_point));
}

void VEXQ_MAGNIFYING_GLASS_WIDGET::paintEvent(QPaintEvent* event) {
    paint_handle();
    if (m_view) {
        paint_picture(event);
    }
    paint_rim();
}

void VEXQ_MAGNIFYING_GLASS_WIDGET::paint_handle() {
    const auto radius = static_cast<int>(m_radius);
    const int thickness = radius / 5;
    QPainter painter(this);
    painter.setBrush(QBrush(Qt::gray, Qt::Dense2Pattern));
    painter.rotate(-45);
    painter.translate(-m_radius, m_radius);
    painter.drawRoundedRect(QRect(radius - thickness / 2, radius, thickness, static_cast<int>(2 * m_radius)),
                            HANDLE_ROUNDING, HANDLE_ROUNDING, Qt::AbsoluteSize);
}

void VEXQ_MAGNIFYING_GLASS_WIDGET::paint_picture(QPaintEvent* event) {
    const double view_zoom = m_view->get_absolute_zoom_multiplier();
    const double lens_zoom = view_zoom * s_scale_factor;
    const QPointF pixel =
        m_scroll_area->map_coord_from_scroll_area_to_view(m_center - m_scroll_area->viewport()->pos());
    const QPointF logical_center = pixel / view_zoom + m_view->get_logical(QPoint(0, 0));
    const QPointF logical_corner = logical_center - lens().center() / lens_zoom;

    QPainterPath outline;
    outline.addEllipse(lens());
    QPainter painter(this);
    painter.setClipPath(outline, Qt::ReplaceClip);
    painter.setTransform(
        QTransform::fromScale(lens_zoom, lens_zoom).translate(-logical_corner.x(), -logical_corner.y()));

    m_view->set_paint_magnify_glass(true, rect());
    m_view->paint(&painter, event, m_view, rect(), false);
    m_view->set_paint_magnify_glass(false, {});
}

void VEXQ_MAGNIFYING_GLASS_WIDGET::paint_rim() {
    QRadialGradient tint(lens().center(), m_radius);
    tint.setStops({{0.9, QColor(150, 150, 200, 63)}, {0.95, QColor(0, 0, 0, 127)}, {1.0, QColor(0, 0, 0, 0)}});
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(tint);
    painter.drawEllipse(lens());
}
