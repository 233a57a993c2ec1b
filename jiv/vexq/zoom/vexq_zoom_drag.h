#pragma once

#include <QPointer>
#include <QWidget>

#include "jiv/vexq/icons/vexq_global_images.h"
#include "jiv/vexq/vexq_export.h"

class QEventLoop;
class QLabel;
class VEXQ_VIEW;
class VEXQ_ZOOM_SCROLL_AREA;

// The overlay of a zoom drag: with the right button held, five pixels up or down add or take one percent. It previews
// the percentage, and zooms on release. GUI thread only.
class VEXQ_EXPORT VEXQ_ZOOM_DRAG_WIDGET : public QWidget {
    Q_OBJECT

public:
    VEXQ_ZOOM_DRAG_WIDGET(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* source_view, QPoint point);
    ~VEXQ_ZOOM_DRAG_WIDGET() override;

    // Follows a press at that point of the view, and returns when the button is released or the view goes away.
    static void start_zoom_drag(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* source_view, const QPoint& point);

    // Whether the last press became a drag, rather than a click.
    static bool is_zoom_drag_activate() { return m_use_zoom_drag; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    void draw_line(QPainter& painter);
    void stop_event_filter();

    QPoint convert_to_widget_coordinate(const QPoint& point) const { return mapToParent(point); }
    QRect get_rect() const;
    void set_cursor(VEXQ_CURSOR_ENUM cursor);
    void update_view();
    void update_widget_geometry();
    void zoom_in(float factor);
    void zoom_out(float factor);
    void on_r_button_down(QPoint point);

    static bool m_use_zoom_drag;

private:
    static constexpr int percent_text_width = 80;
    static constexpr int percent_text_height = 30;

    void update_percent();

    double m_percent = 100.0;
    double m_opacity = 1.0;
    QPoint m_start;
    QPoint m_current;
    QEventLoop* m_event_loop = nullptr;
    QLabel* m_percent_label;
    QPointer<VEXQ_ZOOM_SCROLL_AREA> m_scroll_area;
    VEXQ_VIEW* m_source_view;  // the parent
};
