#include "jiv/vexq/zoom/vexq_view.h"

#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <new>

#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/zoom/internal/vexq_zoom_math.h"

namespace {

// A selection is pointed out when it is smaller than this fraction of the visible area, by a patch at least this large.
constexpr int SMALL_SELECTION_DIVISOR = 10;
constexpr int SMALLEST_HIGHLIGHT = 50;

// The largest whole zoom at which so many logical units fit into a widget.
double zoom_cap(double extent) {
    return extent == 0 ? QWIDGETSIZE_MAX : std::trunc(QWIDGETSIZE_MAX / extent);
}

// Qt takes a minimum size of QWIDGETSIZE_MAX itself for none at all.
int widget_extent(double logical_extent, float zoom) {
    return std::clamp(vexq_truncate(static_cast<float>(logical_extent) * zoom), 0, QWIDGETSIZE_MAX - 1);
}

// Along one axis, the shift that brings the picture to the widget's edge, or to the middle when there is room to spare.
double picture_shift(int logical_start, float zoom, int picture_extent, int visible_extent) {
    const int margin = std::max(visible_extent - picture_extent, 0) / 2;
    return margin - static_cast<double>(std::trunc(static_cast<float>(logical_start) * zoom));
}

}  // namespace

VEXQ_VIEW::VEXQ_VIEW(QWidget* parent) : QWidget(parent) {}

VEXQ_VIEW::~VEXQ_VIEW() = default;

void VEXQ_VIEW::paint(QPainter*, QPaintEvent*, QWidget*, QRect, bool) {}

void VEXQ_VIEW::paint_birds_eye_view(QPainter*, QPaintEvent*, QWidget*, QRect) {}

QRect VEXQ_VIEW::get_selected_rect() const {
    return {};
}

bool VEXQ_VIEW::is_rect_selection_enabled() const {
    return true;
}

void VEXQ_VIEW::do_rect_selection(const QRect&, const QPoint&) {}

void VEXQ_VIEW::selection_mode_no_mouse_gesture(QMouseEvent*) {}

bool VEXQ_VIEW::current_mode_supports_mouse_gesture(const QPoint&) {
    return false;
}

QRect VEXQ_VIEW::get_viewport_rect() const {
    for (const QObject* ancestor = parent(); ancestor != nullptr; ancestor = ancestor->parent()) {
        if (const auto* area = qobject_cast<const QScrollArea*>(ancestor)) {
            return {QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()),
                    area->maximumViewportSize()};
        }
    }
    return geometry();
}

// ---- Zoom ----

float VEXQ_VIEW::zoom_in(float delta) {
    if (std::isnan(delta)) {
        return 1.0f;
    }
    VEXQ_CHECK(delta > 0.0f);
    const float old_zoom = m_zoom;
    set_zoom_internal(old_zoom * delta);
    update_transform();
    return m_zoom / old_zoom;
}

float VEXQ_VIEW::zoom_out(float delta) {
    if (std::isnan(delta)) {
        return 1.0f;
    }
    VEXQ_CHECK(delta > 0.0f);
    return 1.0f / zoom_in(1.0f / delta);
}

void VEXQ_VIEW::zoom_fit(const QSize& size) {
    const double fit_height = (size.height() - 1.0) / vexq_height(m_logical_rect);
    const double fit_width = (size.width() - 1.0) / vexq_width(m_logical_rect);
    set_zoom_internal(static_cast<float>(std::min(fit_height, fit_width)));
    update_transform();
}

void VEXQ_VIEW::set_zoom(float factor) {
    if (std::isnan(factor)) {
        return;
    }
    VEXQ_CHECK(factor > 0.0f);
    set_zoom_internal(factor * m_zoom_scaling);
    update_transform();
}

float VEXQ_VIEW::set_zoom_internal(float absolute) {
    // Not std::clamp: the cap on the maximum can bring it below the minimum.
    if (!std::isnan(absolute)) {
        m_zoom = absolute < m_min ? m_min : std::min(absolute, m_max);
    }
    return m_zoom;
}

void VEXQ_VIEW::set_zoom_min_max(float min, float max) {
    set_min(m_zoom_scaling * min);
    set_max(m_zoom_scaling * max);
}

void VEXQ_VIEW::set_zoom_scaling(float zoom_scaling) {
    VEXQ_CHECK(zoom_scaling > 0.0f);
    const float ratio = zoom_scaling / m_zoom_scaling;
    set_min(m_min * ratio);
    set_max(m_max * ratio);
    m_zoom_scaling = zoom_scaling;
}

float VEXQ_VIEW::set_min(float min) {
    VEXQ_CHECK(min > 0.0f);
    m_min = min;
    return m_min;
}

float VEXQ_VIEW::set_max(float max) {
    VEXQ_CHECK(max > 0.0f);
    const auto cap =
        static_cast<float>(std::min(zoom_cap(vexq_width(m_logical_rect)), zoom_cap(vexq_height(m_logical_rect))));
    m_max = cap > 0.0f ? std::min(max, cap) : max;
    return m_max;
}

// ---- Coordinates ----

void VEXQ_VIEW::set_logical_size(const QRect& rect) {
    m_logical_rect = rect;
    set_max(m_max);
    update_transform();
    Q_EMIT update_birds_eye_view_size();
}

QSize VEXQ_VIEW::get_logical(const QSize& size) const {
    return {vexq_truncate(static_cast<float>(size.width()) / m_zoom),
            vexq_truncate(static_cast<float>(size.height()) / m_zoom)};
}

void VEXQ_VIEW::update_transform() {
    const QSize picture(widget_extent(vexq_width(m_logical_rect), m_zoom),
                        widget_extent(vexq_height(m_logical_rect), m_zoom));
    setMinimumSize(picture);
    if (parentWidget() != nullptr) {
        parentWidget()->updateGeometry();
    }

    const QRect visible = get_viewport_rect();
    const QTransform zoom(m_zoom, 0, 0, m_zoom,
                          picture_shift(m_logical_rect.left(), m_zoom, picture.width(), visible.width()),
                          picture_shift(m_logical_rect.top(), m_zoom, picture.height(), visible.height()));
    m_transform = m_static_scaling_transform * zoom;
    m_inverse_transform = m_transform.inverted();
}

void VEXQ_VIEW::resizeEvent(QResizeEvent* event) {
    update_transform();
    QWidget::resizeEvent(event);
}

// ---- Painting ----

void VEXQ_VIEW::adjust_painter(QPainter* painter) const {
    painter->setTransform(m_transform);
}

void VEXQ_VIEW::adjust_painter(QPainter* painter, const QPrinter* printer) const {
    // The printer's painter has its origin inside the margins already.
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const double scale =
        std::min(page.height() / (vexq_height(m_logical_rect) + 1), page.width() / (vexq_width(m_logical_rect) + 1));
    painter->setTransform({scale, 0, 0, scale, -scale * m_logical_rect.left(), -scale * m_logical_rect.top()});
}

void VEXQ_VIEW::adjust_size_to_ratio(double ratio, QSize& size) {
    if (!(ratio > 0)) {
        return;
    }
    const double height_for_width = size.width() * ratio;
    if (height_for_width >= size.height()) {
        size.setHeight(vexq_truncate(height_for_width));
    } else {
        size.setWidth(vexq_truncate(size.height() / ratio));
    }
}

void VEXQ_VIEW::set_paint_magnify_glass(bool on, QRect rect) {
    m_paint_magnify_glass = on;
    m_paint_magnify_glass_rect = rect;
}

// ---- Selection highlight ----

void VEXQ_VIEW::create_animation() {
    m_animation_label_rect = new (std::nothrow) QLabel("Hid", this);
    VEXQ_CHECK_TEXT(m_animation_label_rect != nullptr, "Failed to construct m_animation_label_rect.");
    m_animation_label_rect->setFrameStyle(QFrame::Box);
    m_animation_label_rect->setAutoFillBackground(true);
    m_animation_label_rect->hide();

    m_animation_property = new (std::nothrow) QPropertyAnimation(m_animation_label_rect, "geometry", this);
    VEXQ_CHECK_TEXT(m_animation_property != nullptr, "Failed to construct m_animation_property.");
}

void VEXQ_VIEW::animate_selection_rect(const QRect& rect, const QColor& color, int duration_ms) {
    if (m_animation_label_rect == nullptr) {
        create_animation();
    }
    QLabel& label = *m_animation_label_rect;

    QPalette colors = label.palette();
    colors.setColor(label.backgroundRole(), color);
    colors.setColor(label.foregroundRole(), color);
    label.setPalette(colors);

    QRect patch = rect;
    const QRect visible = get_viewport_rect();
    if (patch.width() < visible.width() / SMALL_SELECTION_DIVISOR ||
        patch.height() < visible.height() / SMALL_SELECTION_DIVISOR) {
        const int growth = std::max(SMALLEST_HIGHLIGHT - std::min(patch.width(), patch.height()), 0);
        patch.adjust(-growth, -growth, growth, growth);
        label.resize(patch.size());
        label.adjustSize();
        label.move(patch.topLeft());
        label.show();
    }

    m_animation_property->setCurrentTime(0);
    m_animation_property->setDuration(duration_ms);
    m_animation_property->setStartValue(patch);
    m_animation_property->setEndValue(QRect(patch.center(), QSize(0, 0)));
    m_animation_property->start(QAbstractAnimation::KeepWhenStopped);
}

void VEXQ_VIEW::on_stop_animation_rect() {
    if (m_animation_label_rect == nullptr) {
        return;
    }
    VEXQ_CHECK(m_animation_property != NULL);
    m_animation_property->stop();
    m_animation_label_rect->hide();
}
