// A drawn view in a zoom scroll area, and scripted drags on it.
#pragma once

#include <QActionGroup>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/zoom/vexq_zoom_scroll_area.h"

void PrintTo(const QPoint& point, std::ostream* stream);
void PrintTo(const QSize& size, std::ostream* stream);
void PrintTo(const QRect& rect, std::ostream* stream);

namespace brenvox_testing {

// White, with red squares.
class TEST_VIEW : public VEXQ_VIEW {
public:
    using VEXQ_VIEW::adjust_painter;
    using VEXQ_VIEW::adjust_size_to_ratio;
    using VEXQ_VIEW::set_logical_size;
    using VEXQ_VIEW::set_static_scaling_transform;

    void paint(QPainter* painter, QPaintEvent*, QWidget*, QRect, bool) override;
    void paint_birds_eye_view(QPainter* painter, QPaintEvent* event, QWidget* target, QRect rect) override;
    QRect get_selected_rect() const override { return m_selection; }
    bool current_mode_supports_mouse_gesture(const QPoint&) override { return true; }
    bool is_rect_selection_enabled() const override { return m_selects; }
    void do_rect_selection(const QRect& rect, const QPoint& point) override { m_dragged = {rect, point}; }
    void selection_mode_no_mouse_gesture(QMouseEvent*) override { ++m_clicks; }

    QList<QRect> m_squares;
    QRect m_selection;
    bool m_selects = true;
    std::pair<QRect, QPoint> m_dragged;
    int m_clicks = 0;
    int m_overview_paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// An area of 800 by 600 without a frame, on a picture of 4000 by 2000 at zoom 1. Needs an application.
struct ZOOM_WINDOW {
    ZOOM_WINDOW();
    ~ZOOM_WINDOW() { delete m_area; }

    QPoint scroll_position() const { return m_area->map_coord_from_scroll_area_to_view({}); }
    void scroll_to(QPoint position);
    // The logical point shown at a point of the viewport.
    QPoint logical_at(QPoint point) const { return m_view->get_logical(point + scroll_position()); }

    QPointer<VEXQ_ZOOM_SCROLL_AREA> m_area = new VEXQ_ZOOM_SCROLL_AREA;
    QPointer<TEST_VIEW> m_view = new TEST_VIEW;
    QActionGroup m_tools{nullptr};
};

class ZOOM_TEST : public APP_TEST, protected ZOOM_WINDOW {};

struct DRAG {
    QPoint from;
    QPoint to = from;  // equal to `from`: a click
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers = {};
    std::function<void()> before_release = [] {};
};

// Presses, moves and releases, whether or not the press runs a nested event loop.
void perform(QWidget* widget, const DRAG& drag);

// Lets layouts, repaints and queued calls happen.
void settle();

void turn_wheel(QWidget* widget, QPoint position, QPoint angle, Qt::KeyboardModifiers modifiers = {});

// The smallest rectangle around the clearly red pixels.
QRect red_bounds(const QImage& image);

inline int distance(QPoint a, QPoint b) {
    return std::max(std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

}  // namespace brenvox_testing
