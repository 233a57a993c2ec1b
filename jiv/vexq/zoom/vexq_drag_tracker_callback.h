#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include "jiv/vexq/vexq_export.h"

class QRubberBand;
class QScrollArea;
class QTimer;

// Hears of every pointer position while VEXQ_DRAG_TRACKER follows a drag. Points are in the tracked widget's pixels.
class VEXQ_EXPORT VEXQ_DRAG_TRACKER_CALLBACK : public QObject {
    Q_OBJECT

public:
    VEXQ_DRAG_TRACKER_CALLBACK();
    ~VEXQ_DRAG_TRACKER_CALLBACK() override;

    // `from` is the previous position, or the start of a drag that keeps an aspect ratio.
    virtual void update_drag_position(const QPoint& from, const QPoint& to) = 0;

    // May move the position before it is used, for instance onto a grid.
    virtual QPoint adjust_mouse_point(const QPoint& point);

    bool cancelled() const { return m_cancelled; }
    void set_cancelled(bool cancelled) { m_cancelled = cancelled; }

private:
    bool m_cancelled = false;
};

// Shows a rubber band on the widget for as long as it lives. Given a scroll area, it scrolls after the pointer.
class VEXQ_EXPORT VEXQ_RECT_DRAG_TRACKER_CALLBACK : public VEXQ_DRAG_TRACKER_CALLBACK {
    Q_OBJECT

public:
    // A new rectangle, from `start` to the pointer.
    VEXQ_RECT_DRAG_TRACKER_CALLBACK(QWidget* widget, QPoint start, QScrollArea* scroll_area);

    // An existing rectangle, resized by a handle. The fixed points are the ends of the edge that stays, or twice the
    // corner that stays, as VEXQ_DRAG_TRACKER::hit_handle gives them; any others are an internal error.
    VEXQ_RECT_DRAG_TRACKER_CALLBACK(QWidget* widget, QPoint start, QPoint fixed1, QPoint fixed2,
                                    QScrollArea* scroll_area);
    ~VEXQ_RECT_DRAG_TRACKER_CALLBACK() override;

    void update_drag_position(const QPoint& from, const QPoint& to) override;

    // The band's rectangle; QRect() when the drag was cancelled or the widget is gone.
    virtual QRect get_geometry();

private Q_SLOTS:
    void drag_scroll_timer();

private:
    QRect rect_to(const QPoint& pointer) const;
    void show_band(QWidget* widget);

    QPointer<QRubberBand> m_rubber_band;
    QTimer* m_scroll_timer = nullptr;
    QPoint m_start;
    QRect m_rect;
    QPointer<QScrollArea> m_scroll_area;
    QPoint m_fixed1;
    QPoint m_fixed2;
    bool m_horizontal_extent_fixed = false;
    bool m_vertical_extent_fixed = false;
};
