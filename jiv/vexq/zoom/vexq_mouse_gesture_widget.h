#pragma once

#include <QPointer>
#include <QWidget>

#include "jiv/vexq/vexq_export.h"

class QEventLoop;
class QLabel;
class VEXQ_VIEW;
class VEXQ_ZOOM_SCROLL_AREA;

// The overlay of a mouse gesture. The direction of a drag with the left button chooses what its release does:
//
//     up-left: zoom in     up-right: zoom out            (the higher, the more)
//     down-left: fit       down-right: zoom to the rectangle
//
// Less than ten pixels is a click; another button or a modifier abandons the gesture. GUI thread only.
class VEXQ_EXPORT VEXQ_MOUSE_GESTURE_WIDGET : public QWidget {
    Q_OBJECT

public:
    ~VEXQ_MOUSE_GESTURE_WIDGET() override;

    // Follows a press at that point of the view, and returns when the gesture ends or the view goes away.
    static void show_mouse_gesture(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view, const QPoint& point);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    VEXQ_MOUSE_GESTURE_WIDGET(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view, const QPoint& point);

    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The name and the effect of the down-right gesture, and the effect of a click.
    virtual void update_label_for_southeast(QString& text);
    virtual void do_action_for_southeast(const QRect& rect, const QPoint& point);
    virtual void no_mouse_gesture_action(QMouseEvent* event);

    // Runs the gesture of a new overlay, and deletes the overlay.
    static void follow(VEXQ_MOUSE_GESTURE_WIDGET* overlay);

    void initialize_points(const QPoint& point);
    void reset_points();
    void update_quadrant();
    void update_label(const QPoint& position);
    void update_rect();
    void draw_gesture_indicator(QPainter& painter);
    void stop_event_filter();

    QPointer<VEXQ_ZOOM_SCROLL_AREA> m_scroll_area;
    VEXQ_VIEW* m_view;  // the parent

private:
    enum class QUADRANT { NONE = -1, UP_RIGHT, DOWN_RIGHT, DOWN_LEFT, UP_LEFT };

    QString label_text();

    QEventLoop* m_event_loop = nullptr;
    QPoint m_start;  // (0, 0) counts as not set, in both points
    QPoint m_current;
    QLabel* m_label;
    float m_factor = 100.0f;  // percent
    QUADRANT m_quadrant = QUADRANT::NONE;
};

// The gestures of selection mode: down-right selects if the view allows it, and a click goes to the view.
class VEXQ_EXPORT VEXQ_SELECTION_MODE_MOUSE_GESTURE_WIDGET : public VEXQ_MOUSE_GESTURE_WIDGET {
    Q_OBJECT

public:
    ~VEXQ_SELECTION_MODE_MOUSE_GESTURE_WIDGET() override;

    static void show_mouse_gesture(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view, const QPoint& point);

protected:
    void update_label_for_southeast(QString& text) override;
    void do_action_for_southeast(const QRect& rect, const QPoint& point) override;
    void no_mouse_gesture_action(QMouseEvent* event) override;

private:
    VEXQ_SELECTION_MODE_MOUSE_GESTURE_WIDGET(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view, const QPoint& point);
};
