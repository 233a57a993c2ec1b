#include "jiv/vexq/zoom/vexq_drag_tracker.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <array>

#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/resources/vexq_gdi.h"
#include "jiv/vexq/zoom/internal/vexq_drag_loop.h"
#include "jiv/vexq/zoom/internal/vexq_zoom_math.h"
#include "jiv/vexq/zoom/vexq_drag_tracker_callback.h"

namespace {

enum class PLACE { START, MIDDLE, END };  // along one side of a rectangle

struct HANDLE {
    VEXQ_DRAG_TRACKER::RESIZE_HANDLES id;
    PLACE across;
    PLACE down;
    Qt::CursorShape cursor;
};

// Where handles overlap, the earlier one is hit.
constexpr std::array<HANDLE, 8> HANDLES{{
    {VEXQ_DRAG_TRACKER::TOP_LEFT_HANDLE, PLACE::START, PLACE::START, Qt::SizeFDiagCursor},
    {VEXQ_DRAG_TRACKER::TOP_HANDLE, PLACE::MIDDLE, PLACE::START, Qt::SizeVerCursor},
    {VEXQ_DRAG_TRACKER::TOP_RIGHT_HANDLE, PLACE::END, PLACE::START, Qt::SizeBDiagCursor},
    {VEXQ_DRAG_TRACKER::RIGHT_HANDLE, PLACE::END, PLACE::MIDDLE, Qt::SizeHorCursor},
    {VEXQ_DRAG_TRACKER::BOTTOM_RIGHT_HANDLE, PLACE::END, PLACE::END, Qt::SizeFDiagCursor},
    {VEXQ_DRAG_TRACKER::BOTTOM_HANDLE, PLACE::MIDDLE, PLACE::END, Qt::SizeVerCursor},
    {VEXQ_DRAG_TRACKER::BOTTOM_LEFT_HANDLE, PLACE::START, PLACE::END, Qt::SizeBDiagCursor},
    {VEXQ_DRAG_TRACKER::LEFT_HANDLE, PLACE::START, PLACE::MIDDLE, Qt::SizeHorCursor},
}};

// A rectangle's extent along one axis; `end` lies just outside it.
struct SPAN {
    int start;
    int end;

    // Where a handle begins: in whole pixels for hitting, in fractions of a logical unit for drawing.
    template <typename NUMBER>
    NUMBER handle_start(PLACE place, NUMBER side) const {
        if (place == PLACE::MIDDLE) {
            const qint64 middle = (qint64{start} + end) / 2;  // in whole units, the same for hitting and drawing
            return static_cast<NUMBER>(middle) - side / 2;
        }
        return place == PLACE::START ? start : end - side;
    }

    // The coordinates that dragging a handle leaves alone: the far end, or both ends for one in the middle.
    int first_fixed(PLACE place) const { return place == PLACE::START ? end : start; }
    int second_fixed(PLACE place) const { return place == PLACE::END ? start : end; }
};

SPAN across(const QRect& rect) {
    return {rect.left(), rect.right() + 1};
}
SPAN down(const QRect& rect) {
    return {rect.top(), rect.bottom() + 1};
}

int handle_side(int size) {
    return size < 1 ? VEXQ_DRAG_TRACKER::s_HANDLE_SIZE : size;
}

// A side in device pixels, in the painter's logical units.
double logical_handle_side(const QPainter* painter, int side) {
    const double scale = painter->transform().m11();
    return side / (scale == 0 ? 1 : scale);
}

// The longer leg of the drag stays; the other is set to give the ratio.
QPoint with_ratio(const QPoint& drag, double ratio) {
    const auto toward = [](int direction, double length) { return vexq_truncate(direction < 0 ? -length : length); };
    const int width = std::abs(drag.x());
    const int height = std::abs(drag.y());
    if (width < height) {
        return {toward(drag.x(), height * ratio), drag.y()};
    }
    return {drag.x(), toward(drag.y(), width / ratio)};
}

}  // namespace

unsigned VEXQ_DRAG_TRACKER::s_ACTIVE_RESIZE_HANDLES = 255;

// ---- Tracking ----

VEXQ_DRAG_TRACKER::VEXQ_DRAG_TRACKER(QEventLoop* event_loop, QWidget* widget, VEXQ_DRAG_TRACKER_CALLBACK* callback,
                                     QPoint start, double ratio)
    : m_event_loop(event_loop), m_widget(widget), m_callback(callback), m_reference(start), m_ratio(ratio) {
    VEXQ_CHECK(m_widget != NULL);
    VEXQ_CHECK(m_callback != NULL);
}

VEXQ_DRAG_TRACKER::~VEXQ_DRAG_TRACKER() = default;

void VEXQ_DRAG_TRACKER::track(QWidget* widget, const QPoint& start, VEXQ_DRAG_TRACKER_CALLBACK* callback,
                              double ratio) {
    VEXQ_DRAG_LOOP loop;
    VEXQ_DRAG_TRACKER tracker(&loop, widget, callback, start, ratio);
    // Escape goes to the widget with the focus, which need not be the tracked one.
    QWidget* focus = QApplication::focusWidget();
    (focus != nullptr ? focus : widget->window())->installEventFilter(&tracker);
    if (!loop.follow(widget, &tracker)) {
        callback->set_cancelled(true);
    }
}

QRect VEXQ_DRAG_TRACKER::track_rect(QWidget* widget, const QPoint& start, QScrollArea* scroll_area, double ratio) {
    VEXQ_RECT_DRAG_TRACKER_CALLBACK band(widget, start, scroll_area);
    track(widget, start, &band, ratio);
    return band.get_geometry();
}

QRect VEXQ_DRAG_TRACKER::track_rect(QWidget* widget, const QPoint& start, const QPoint& fixed1, const QPoint& fixed2,
                                    QScrollArea* scroll_area, double ratio) {
    VEXQ_RECT_DRAG_TRACKER_CALLBACK band(widget, start, fixed1, fixed2, scroll_area);
    track(widget, fixed1, &band, ratio);
    return band.get_geometry();
}

bool VEXQ_DRAG_TRACKER::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_callback->set_cancelled(true);
            m_event_loop->exit();
        }
        event->accept();
        return true;
    }
    if (watched != m_widget) {
        return false;
    }

    switch (event->type()) {
        case QEvent::MouseMove:
            mouseMoveEvent(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            mouseReleaseEvent(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::Paint:
        case QEvent::UpdateRequest:  // how a window comes to paint
        case QEvent::DeferredDelete:
            return false;
        default:
            return true;
    }
}

void VEXQ_DRAG_TRACKER::mouseReleaseEvent(QMouseEvent*) {
    m_event_loop->exit();
}

void VEXQ_DRAG_TRACKER::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = m_callback->adjust_mouse_point(m_widget->mapFromGlobal(event->globalPos()));
    if (m_ratio == 0) {
        m_callback->update_drag_position(m_reference, point);
        m_reference = point;
    } else {
        m_callback->update_drag_position(m_reference, m_reference + with_ratio(point - m_reference, m_ratio));
    }
}

// ---- Hitting handles ----

VEXQ_DRAG_TRACKER::RESIZE_HANDLES VEXQ_DRAG_TRACKER::hit_handle(const QRect& rect, const QPoint& point, QPoint* fixed1,
                                                                QPoint* fixed2, int size) {
    const int side = handle_side(size);
    const SPAN x = across(rect);
    const SPAN y = down(rect);
    for (const HANDLE& handle : HANDLES) {
        const QRect square(x.handle_start(handle.across, side), y.handle_start(handle.down, side), side, side);
        if ((s_ACTIVE_RESIZE_HANDLES & handle.id) == 0 || !square.contains(point)) {
            continue;
        }
        if (fixed1 != nullptr) {
            *fixed1 = {x.first_fixed(handle.across), y.first_fixed(handle.down)};
        }
        if (fixed2 != nullptr) {
            *fixed2 = {x.second_fixed(handle.across), y.second_fixed(handle.down)};
        }
        return handle.id;
    }
    return NO_HANDLE;
}

bool VEXQ_DRAG_TRACKER::hit_handle(const QPoint& center, const QPoint& point, int size) {
    const int side = handle_side(size);
    return QRect(center.x() - side / 2, center.y() - side / 2, side, side).contains(point);
}

bool VEXQ_DRAG_TRACKER::hit_handle(const QPoint& a, const QPoint& b, const QPoint& point, int size) {
    return hit_handle(a, point, size) || hit_handle(b, point, size);
}

QCursor VEXQ_DRAG_TRACKER::get_cursor(const QRect& rect, const QPoint& point, const QCursor& default_cursor) {
    const RESIZE_HANDLES id = hit_handle(rect, point);
    if (id == NO_HANDLE) {
        return default_cursor;
    }
    const auto handle = std::ranges::find(HANDLES, id, &HANDLE::id);
    VEXQ_CHECK_TEXT(handle != HANDLES.end(), "Unknow RESIZE_HANDLES encountered at VEXQ_DRAG_TRACKER::get_cursor");
    return handle->cursor;
}

// ---- Drawing handles ----

void VEXQ_DRAG_TRACKER::draw_handle_helper(QPainter* painter, const QPoint& center, const VEXQ_COLOR& color, int size) {
    // Only -1 asks for the default here: a handle of size 0 is not drawn.
    const double side = logical_handle_side(painter, size == -1 ? s_HANDLE_SIZE : size);
    painter->fillRect(QRectF(center.x() - side / 2, center.y() - side / 2, side, side), color.get_color());
}

void VEXQ_DRAG_TRACKER::draw_resize_handle(QPainter* painter, const VEXQ_PEN& pen, const QPoint& center, int size) {
    painter->save();
    painter->setPen(*pen.get_pen());
    draw_handle_helper(painter, center, pen.get_color(), size);
    painter->restore();
}

void VEXQ_DRAG_TRACKER::draw_resize_handles(QPainter* painter, const VEXQ_PEN& pen, const QPoint& a, const QPoint& b) {
    draw_resize_handle(painter, pen, a);
    draw_resize_handle(painter, pen, b);
}

void VEXQ_DRAG_TRACKER::draw_resize_handles(QPainter* painter, const VEXQ_PEN& pen, const QRect& rect, bool filled) {
    const double side = logical_handle_side(painter, s_HANDLE_SIZE);
    painter->save();
    painter->setPen(*pen.get_pen());
    painter->drawRect(rect);
    for (const HANDLE& handle : HANDLES) {
        if ((s_ACTIVE_RESIZE_HANDLES & handle.id) == 0) {
            continue;
        }
        const QRectF square(across(rect).handle_start(handle.across, side), down(rect).handle_start(handle.down, side),
                            side, side);
        if (filled) {
            painter->fillRect(square, pen.get_color().get_color());
        } else {
            painter->drawRect(square);
        }
    }
    painter->restore();
}
