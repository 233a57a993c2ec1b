#pragma once

#include <QPointer>
#include <QWidget>

#include "jiv/vexq/vexq_export.h"

class QEventLoop;
class VEXQ_VIEW;
class VEXQ_ZOOM_SCROLL_AREA;

// A round lens that follows the pointer and shows the view enlarged, as VEXQ_VIEW::paint draws it. The wheel changes
// the magnification and Ctrl+wheel the size; both are kept for the next glass. GUI thread only.
class VEXQ_EXPORT VEXQ_MAGNIFYING_GLASS_WIDGET : public QWidget {
    Q_OBJECT

public:
    VEXQ_MAGNIFYING_GLASS_WIDGET(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view, QPoint global_point);
    ~VEXQ_MAGNIFYING_GLASS_WIDGET() override;

    // Shows a glass until the button is released or the view goes away.
    static void magnifying(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view, QPoint global_point);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Centres the lens on a point of the scroll area.
    void update_widget_geometry(const QPoint& center);

    // The square that holds the lens and, below and right of it, the handle.
    static QRect get_bounding_box(const QPointF& center, double radius, double margin);

    // From the screen to the scroll area.
    QPoint convert_to_widget_coordinate(const QPoint& global_point) const;

private:
    QRectF lens() const { return {0, 0, 2 * m_radius, 2 * m_radius}; }
    void paint_handle();
    void paint_picture(QPaintEvent* event);
    void paint_rim();

    static double s_size_factor;
    static double s_scale_factor;

    QEventLoop* m_event_loop = nullptr;
    VEXQ_ZOOM_SCROLL_AREA* m_scroll_area;  // the parent
    QPointer<VEXQ_VIEW> m_view;
    QPoint m_center;
    double m_radius;
};
