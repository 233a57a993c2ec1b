#pragma once

#include <QCursor>
#include <QObject>
#include <QRect>

#include "jiv/vexq/vexq_export.h"

class QEventLoop;
class QMouseEvent;
class QPainter;
class QScrollArea;
class VEXQ_COLOR;
class VEXQ_DRAG_TRACKER_CALLBACK;
class VEXQ_PEN;

// Follows a mouse drag from a press handler to its end, and knows the resize handles of a rectangle. GUI thread only.
//
//     const QRect band = VEXQ_DRAG_TRACKER::track_rect(this, event->pos(), scroll_area, 0);
//     if (!band.isEmpty()) select(band);
class VEXQ_EXPORT VEXQ_DRAG_TRACKER : public QObject {
    Q_OBJECT

public:
    // Bits, so that a set of handles is their union.
    enum RESIZE_HANDLES : unsigned {
        NO_HANDLE = 0,
        TOP_LEFT_HANDLE = 1,
        TOP_HANDLE = 2,
        TOP_RIGHT_HANDLE = 4,
        RIGHT_HANDLE = 8,
        BOTTOM_RIGHT_HANDLE = 16,
        BOTTOM_HANDLE = 32,
        BOTTOM_LEFT_HANDLE = 64,
        LEFT_HANDLE = 128,
    };

    static constexpr int s_HANDLE_SIZE = 8;

    // ---- Tracking ----

    // Runs a nested event loop until the button is released. The widget goes on painting but gets no other events.
    // Escape cancels the drag, and so does hiding or deleting the widget. A ratio (width / height) other than 0 holds
    // the rectangle between `start` and the reported positions to that shape.
    static void track(QWidget* widget, const QPoint& start, VEXQ_DRAG_TRACKER_CALLBACK* callback, double ratio);

    // The same with a rubber band (see VEXQ_RECT_DRAG_TRACKER_CALLBACK), whose last rectangle is returned: QRect() when
    // cancelled, an empty one at `start` after a mere click. The scroll area may be null.
    static QRect track_rect(QWidget* widget, const QPoint& start, QScrollArea* scroll_area, double ratio);
    static QRect track_rect(QWidget* widget, const QPoint& start, const QPoint& fixed1, const QPoint& fixed2,
                            QScrollArea* scroll_area, double ratio);

    // ---- Handles: squares of `size` pixels, or of s_HANDLE_SIZE for a size below 1 ----

    // The handle under the point; a rectangle's handles lie inside it. On a hit, the pointers that are not null
    // receive the points that stay fixed while that handle is dragged.
    static RESIZE_HANDLES hit_handle(const QRect& rect, const QPoint& point, QPoint* fixed1 = nullptr,
                                     QPoint* fixed2 = nullptr, int size = -1);
    // Whether the point is on the handle around `center`, or on that around either end of a line.
    static bool hit_handle(const QPoint& center, const QPoint& point, int size = -1);
    static bool hit_handle(const QPoint& a, const QPoint& b, const QPoint& point, int size = -1);

    static QCursor get_cursor(const QRect& rect, const QPoint& point, const QCursor& default_cursor);

    // Handles keep their size on the screen whatever the painter's zoom; here only -1 stands for s_HANDLE_SIZE. The
    // last form also draws the outline.
    static void draw_resize_handle(QPainter* painter, const VEXQ_PEN& pen, const QPoint& center, int size = -1);
    static void draw_resize_handles(QPainter* painter, const VEXQ_PEN& pen, const QPoint& a, const QPoint& b);
    static void draw_resize_handles(QPainter* painter, const VEXQ_PEN& pen, const QRect& rect, bool filled);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    // Not private, or no class could derive from this one to restrict the handles.
    ~VEXQ_DRAG_TRACKER() override;

    virtual void mouseReleaseEvent(QMouseEvent* event);
    virtual void mouseMoveEvent(QMouseEvent* event);

    static void draw_handle_helper(QPainter* painter, const QPoint& center, const VEXQ_COLOR& color, int size);

    // The handles of a rectangle that are hit and drawn; at first all eight.
    static unsigned s_ACTIVE_RESIZE_HANDLES;

private:
    VEXQ_DRAG_TRACKER(QEventLoop* event_loop, QWidget* widget, VEXQ_DRAG_TRACKER_CALLBACK* callback, QPoint start,
                      double ratio);

    QEventLoop* m_event_loop;
    QWidget* m_widget;
    VEXQ_DRAG_TRACKER_CALLBACK* m_callback;
    QPoint m_reference;
    double m_ratio;
};
