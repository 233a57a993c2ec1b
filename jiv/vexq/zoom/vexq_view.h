#pragma once

#include <QTransform>
#include <QWidget>

#include "jiv/vexq/vexq_export.h"

class QLabel;
class QPrinter;
class QPropertyAnimation;

// The base of every zoomable drawing. A derived view draws in logical units, inside the rectangle that it gives to
// set_logical_size(); this class maps those units to the widget's physical pixels, centres a picture that is smaller
// than the visible area, and grows the widget so that a VEXQ_ZOOM_SCROLL_AREA can scroll over a larger one.
//
//     void PLAN_VIEW::paintEvent(QPaintEvent* event) {
//         QPainter painter(this);
//         adjust_painter(&painter);
//         paint(&painter, event, this, event->rect(), false);
//     }
//
// The absolute zoom is pixels per logical unit. The zoom level, which users see, is the absolute zoom divided by the
// zoom scaling. A zoom outside the limits is clamped and NaN changes nothing; a factor, limit or scaling of zero or
// less is an internal error.
//
// Never make a view a native window (winId()): it grows far beyond what a window system allows. GUI thread only.
class VEXQ_EXPORT VEXQ_VIEW : public QWidget {
    Q_OBJECT

public:
    class VEXQ_PHYSICAL_DRAWING_HANDLE;  // in vexq_view_sys.h

    static constexpr float ZOOM_STEP = 1.25f;

    explicit VEXQ_VIEW(QWidget* parent = nullptr);
    ~VEXQ_VIEW() override;

    // ---- What a derived view provides ----

    // Paint the picture, for the magnifying glass and for the overview. The painter already maps logical units.
    virtual void paint(QPainter* painter, QPaintEvent* event, QWidget* target, QRect rect, bool flag);
    virtual void paint_birds_eye_view(QPainter* painter, QPaintEvent* event, QWidget* target, QRect rect);

    // In logical units; null when nothing is selected.
    virtual QRect get_selected_rect() const;

    // What the nearest enclosing scroll area shows, in the view's pixels. Without one, the view's geometry.
    virtual QRect get_viewport_rect() const;

    // Whether a drag down and to the right selects, through do_rect_selection(), instead of zooming. The rectangle and
    // the point where the drag ended are in pixels.
    virtual bool is_rect_selection_enabled() const;
    virtual void do_rect_selection(const QRect& rect, const QPoint& point);

    // A click, or a press with a modifier or another button, where gestures are supported.
    virtual void selection_mode_no_mouse_gesture(QMouseEvent* event);

    // Whether a press there may start a mouse gesture. If not, the default, it reaches mousePressEvent().
    virtual bool current_mode_supports_mouse_gesture(const QPoint& point);

    // ---- Zoom ----

    float get_zoom() const { return m_zoom / m_zoom_scaling; }
    float get_absolute_zoom_multiplier() const { return m_zoom; }
    float get_zoom_scaling() const { return m_zoom_scaling; }

    // The limits, as zoom levels. The maximum is capped so that the picture fits the largest widget.
    float get_min() const { return m_min / m_zoom_scaling; }
    float get_max() const { return m_max / m_zoom_scaling; }
    float get_zoom_min() const { return get_min(); }
    float get_zoom_max() const { return get_max(); }
    void set_zoom_min_max(float min, float max);

    // Declares which absolute zoom is 100 %. The picture keeps its size, so the zoom level changes.
    void set_zoom_scaling(float zoom_scaling);

    // ---- Coordinates ----

    const QRect& get_logical_rect() const { return m_logical_rect; }
    QPoint get_physical(const QPoint& point) const { return m_transform.map(point); }
    QRect get_physical(const QRect& rect) const { return m_transform.mapRect(rect); }
    QPoint get_logical(const QPoint& point) const { return m_inverse_transform.map(point); }
    QRect get_logical(const QRect& rect) const { return m_inverse_transform.mapRect(rect); }
    // By the zoom alone, without the static scaling transform.
    QSize get_logical(const QSize& size) const;

    // Brings the mapping and the widget's minimum size up to date. Zooming and resizing do so by themselves.
    void update_transform();

    // ---- Magnifying glass: set while paint() draws into it ----

    void set_paint_magnify_glass(bool on, QRect rect);
    bool get_paint_magnify_glass() const { return m_paint_magnify_glass; }
    QRect get_paint_magnify_glass_rect() const { return m_paint_magnify_glass_rect; }

    // Draws the eye to a small rectangle, given in pixels, with a patch of colour that shrinks into its centre.
    void animate_selection_rect(const QRect& rect, const QColor& color, int duration_ms);

public Q_SLOTS:
    // Both return the factor that the limits allowed.
    virtual float zoom_in(float delta = ZOOM_STEP);
    virtual float zoom_out(float delta = ZOOM_STEP);
    virtual void zoom_fit(const QSize& size);
    virtual void set_zoom(float factor);
    void on_stop_animation_rect();

Q_SIGNALS:
    // The logical rectangle has changed.
    void update_birds_eye_view_size();

protected:
    void resizeEvent(QResizeEvent* event) override;

    // These three take and return absolute zooms, and leave the mapping as it is.
    float set_zoom_internal(float absolute);
    float set_min(float min);
    float set_max(float max);

    void set_logical_size(const QRect& rect);
    QSize get_logical_size() const { return m_logical_rect.size(); }
    const QTransform& get_transform() const { return m_transform; }
    // Applied before the zoom, from the next update_transform() on.
    void set_static_scaling_transform(QTransform transform) { m_static_scaling_transform = transform; }

    // Make the painter take logical units: for the screen, or with the whole picture fitted on the printer's page.
    void adjust_painter(QPainter* painter) const;
    void adjust_painter(QPainter* painter, const QPrinter* printer) const;

    // Enlarges one side so that height / width is the ratio. A ratio of zero or less changes nothing.
    static void adjust_size_to_ratio(double ratio, QSize& size);

private:
    void create_animation();

    QTransform m_transform;
    QTransform m_inverse_transform;
    QTransform m_static_scaling_transform;
    float m_min = 0.001f;
    float m_max = QWIDGETSIZE_MAX;
    float m_zoom = 1.0f;
    float m_zoom_scaling = 1.0f;
    QRect m_logical_rect{0, 0, 1, 1};
    bool m_paint_magnify_glass = false;
    QRect m_paint_magnify_glass_rect;
    QLabel* m_animation_label_rect = nullptr;
    QPropertyAnimation* m_animation_property = nullptr;
};
