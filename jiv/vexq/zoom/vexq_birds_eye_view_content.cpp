#include "jiv/vexq/zoom/vexq_birds_eye_view_content.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/zoom/internal/vexq_overview_size.h"
#include "jiv/vexq/zoom/internal/vexq_zoom_math.h"
#include "jiv/vexq/zoom/vexq_drag_tracker.h"
#include "jiv/vexq/zoom/vexq_zoom_scroll_area.h"

namespace {

constexpr QSize SMALLEST_MARK(5, 5);
constexpr int MARK_ALPHA = 80;
constexpr QMargins REPAINT_MARGINS(10, 10, 10, 10);

void set_up_frame(QFrame* frame) {
    frame->setCursor(Qt::ArrowCursor);
    frame->setMouseTracking(true);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    frame->setContextMenuPolicy(Qt::PreventContextMenu);  // the right button draws the zoom rectangle
}

QRect large_enough(const QRect& mark) {
    return mark | QRect(mark.topLeft(), SMALLEST_MARK);
}

// Both corners mapped and cut toward zero.
QRect map_corners(const QTransform& transform, const QRect& rect) {
    const auto map = [&transform](const QPoint& corner) {
        const QPointF mapped = transform.map(QPointF(corner));
        return QPoint(vexq_truncate(mapped.x()), vexq_truncate(mapped.y()));
    };
    return {map(rect.topLeft()), map(rect.bottomRight())};
}

void paint_mark(QWidget* surface, const QRect& mark) {
    QColor color = surface->palette().color(QPalette::Highlight);
    color.setAlpha(MARK_ALPHA);
    QPainter painter(surface);
    painter.setBrush(color);
    painter.drawRect(mark);
}

// The point by which a left press takes hold of the mark. From outside that is the centre, so that the first move
// brings the mark under the pointer.
QPoint grab_mark(QWidget* surface, const QRect& mark, const QPoint& press) {
    if (!mark.contains(press)) {
        return mark.center();
    }
    surface->setCursor(Qt::ClosedHandCursor);
    return press;
}

void scroll_in_proportion(QScrollBar* bar, int pixels, int overview_extent) {
    const double whole = 1.0 * bar->maximum() - bar->minimum() + bar->pageStep();
    bar->setValue(vexq_truncate(bar->value() + std::trunc(whole / overview_extent * pixels)));
}

// `steered` may be null.
void drag_mark(QWidget* surface, const QSize& overview, const QMouseEvent* move, QPoint& drag_point,
               QAbstractScrollArea* steered) {
    const bool dragging = move->buttons() == Qt::LeftButton;
    surface->setCursor(dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    if (!dragging || steered == nullptr) {
        return;
    }
    const QPoint distance = move->pos() - drag_point;
    scroll_in_proportion(steered->horizontalScrollBar(), distance.x(), overview.width());
    scroll_in_proportion(steered->verticalScrollBar(), distance.y(), overview.height());
    drag_point = move->pos();
}

// A rubber band of the overview's shape. QRect() when the drag was cancelled, and then the surface may be gone.
QRect track_zoom_rect(QWidget* surface, const QSize& overview, const QPoint& press) {
    const QPointer<QWidget> alive = surface;
    surface->setCursor(Qt::SizeAllCursor);
    const QRect band =
        VEXQ_DRAG_TRACKER::track_rect(surface, press, nullptr, 1.0 * overview.width() / overview.height());
    if (alive) {
        surface->setCursor(Qt::ArrowCursor);  // the tracker has consumed the release
    }
    return band;
}

}  // namespace

// ---- For a VEXQ_VIEW ----

VEXQ_BIRDS_EYE_VIEW_WIDGET::VEXQ_BIRDS_EYE_VIEW_WIDGET(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view,
                                                       QWidget* parent)
    : QFrame(parent), m_scroll_area(scroll_area), m_source_view(view) {
    set_up_frame(this);
    setLineWidth(2);
}

VEXQ_BIRDS_EYE_VIEW_WIDGET::~VEXQ_BIRDS_EYE_VIEW_WIDGET() = default;

QSize VEXQ_BIRDS_EYE_VIEW_WIDGET::get_size() const {
    return vexq_overview_size(m_source_view);
}

QTransform VEXQ_BIRDS_EYE_VIEW_WIDGET::logical_to_overview() const {
    const QSize overview = get_size();
    const QRect& logical = m_source_view->get_logical_rect();
    const double sx = overview.width() / std::max(vexq_width(logical), 1.0);
    const double sy = overview.height() / std::max(vexq_height(logical), 1.0);
    return {sx, 0, 0, sy, -std::trunc(logical.left() * sx), -std::trunc(logical.top() * sy)};
}

void VEXQ_BIRDS_EYE_VIEW_WIDGET::paintEvent(QPaintEvent* event) {
    paint_picture(event);
    paint_visible_rect();
    QFrame::paintEvent(event);
}

void VEXQ_BIRDS_EYE_VIEW_WIDGET::paint_picture(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(logical_to_overview());
    m_source_view->paint_birds_eye_view(&painter, event, this, QRect(QPoint(0, 0), get_size()));
}

void VEXQ_BIRDS_EYE_VIEW_WIDGET::paint_visible_rect() {
    const QRect visible = m_source_view->get_logical(m_source_view->get_viewport_rect());
    m_visible_rect = large_enough(map_corners(logical_to_overview(), visible)).adjusted(0, 0, -1, -1);
    paint_mark(this, m_visible_rect);
}

void VEXQ_BIRDS_EYE_VIEW_WIDGET::mousePressEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::LeftButton) {
        m_drag_point = grab_mark(this, m_visible_rect, event->pos());
    }
    if (event->buttons() != Qt::RightButton) {
        return;
    }

    const QRect band = track_zoom_rect(this, get_size(), event->pos());
    if (band.isEmpty()) {
        return;
    }
    m_visible_rect = band;
    const QRect physical = m_source_view->get_physical(map_corners(logical_to_overview().inverted(), band));
    if (!physical.isEmpty()) {
        m_scroll_area->zoom_rect(physical);
    }
}

void VEXQ_BIRDS_EYE_VIEW_WIDGET::mouseMoveEvent(QMouseEvent* event) {
    drag_mark(this, get_size(), event, m_drag_point, m_scroll_area);
}

void VEXQ_BIRDS_EYE_VIEW_WIDGET::mouseReleaseEvent(QMouseEvent*) {
    setCursor(Qt::ArrowCursor);
}

// ---- For a scene ----

VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET::VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET(QGraphicsScene* scene, QWidget* parent)
    : VEXQ_GRAPHICS_VIEW(parent), m_source_graphics_scene(scene) {
    set_up_frame(this);
    setFixedSize(get_size());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setFixedSize(maximumViewportSize().expandedTo({0, 0}));
    viewport()->setMouseTracking(true);
    setScene(scene);
    fitInView(sceneRect(), Qt::IgnoreAspectRatio);
    update_default_transform();

    VEXQ_CHECK_TEXT(parent != nullptr && parent->parent() != nullptr, "parent()->parent() != nullptr");
    m_source_graphics_view = qobject_cast<VEXQ_GRAPHICS_VIEW*>(parent->parent());
}

VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET::~VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET() = default;

QSize VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET::get_size() const {
    return vexq_overview_size(m_source_graphics_scene);
}

void VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET::set_focus_rect(const QRectF& scene_rect) {
    const QRect mark = large_enough(mapFromScene(scene_rect).boundingRect());
    if (mark == m_focus_rect) {
        return;
    }
    viewport()->update(m_focus_rect + REPAINT_MARGINS);
    viewport()->update(mark + REPAINT_MARGINS);
    m_focus_rect = mark;
}

void VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET::paint_focus_rect() {
    paint_mark(viewport(), m_focus_rect);
}

void VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET::paintEvent(QPaintEvent* event) {
    VEXQ_GRAPHICS_VIEW::paintEvent(event);
    paint_focus_rect();
}

void VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET::mousePressEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::LeftButton) {
        m_drag_point = grab_mark(viewport(), m_focus_rect, event->pos());
    }
    if (event->buttons() != Qt::RightButton || !m_source_graphics_view) {
        return;
    }

    const QRect band = track_zoom_rect(viewport(), get_size(), event->pos());
    if (band == QRect() || !m_source_graphics_view) {
        return;
    }
    m_source_graphics_view->focus_on_scene_rect(mapToScene(large_enough(band)).boundingRect());
    viewport()->update(m_focus_rect.adjusted(-1, -1, 1, 1));
}

void VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET::mouseMoveEvent(QMouseEvent* event) {
    drag_mark(viewport(), size(), event, m_drag_point, m_source_graphics_view);
}

void VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET::mouseReleaseEvent(QMouseEvent*) {
    viewport()->setCursor(Qt::ArrowCursor);
}
