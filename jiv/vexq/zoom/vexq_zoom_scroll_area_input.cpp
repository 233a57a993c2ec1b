// How the zoom scroll area answers the mouse, the wheel and the keys in each of its modes.
#include <QAction>
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTimer>

#include "jiv/vexq/icons/vexq_global_images.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/zoom/vexq_birds_eye_view.h"
#include "jiv/vexq/zoom/vexq_drag_tracker.h"
#include "jiv/vexq/zoom/vexq_magnifying_glass_widget.h"
#include "jiv/vexq/zoom/vexq_mouse_gesture_widget.h"
#include "jiv/vexq/zoom/vexq_zoom_drag.h"
#include "jiv/vexq/zoom/vexq_zoom_scroll_area.h"

namespace {

constexpr int SHORTEST_BAND = 11;  // pixels; anything less is a click
constexpr int DROP_MARGIN = 50;
constexpr int STEPS_PER_SCROLL = 3;
constexpr int WHEEL_NOTCH = 120;
constexpr int FINE_WHEEL_NOTCH = 3000;
constexpr float FINE_ZOOM_STEP = 1.01f;

bool is_shift_held() {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

// The right button or Shift makes the zoom tool zoom out; together they cancel.
bool is_reversed(const QMouseEvent* event) {
    return (event->button() == Qt::RightButton) != event->modifiers().testFlag(Qt::ShiftModifier);
}

const QMouseEvent* as_left_press(const QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) {
        return nullptr;
    }
    const auto* press = dynamic_cast<const QMouseEvent*>(event);
    return press != nullptr && press->button() == Qt::LeftButton ? press : nullptr;
}

void scroll_by(QScrollBar* bar, int wheel_delta, int notch) {
    const qint64 distance = qint64{bar->singleStep()} * wheel_delta * STEPS_PER_SCROLL / notch;
    bar->setSliderPosition(
        static_cast<int>(qBound<qint64>(bar->minimum(), bar->sliderPosition() - distance, bar->maximum())));
}

}  // namespace

// ---- Modes ----

void VEXQ_ZOOM_SCROLL_AREA::on_switch_mode(QAction* action) {
    if (!m_view) {
        return;
    }
    if (action == m_zoom_mode_action) {
        set_zoom_cursor(is_shift_held());
    } else if (action == m_pan_mode_action) {
        m_view->setCursor(Qt::OpenHandCursor);
    } else if (action == m_magnifying_action) {
        m_view->setCursor(vexq_get_cursor(VEXQ_MAGNIFYING_CURSOR));
    }
}

// A filter that runs a drag returns true, as Qt demands when the view may have been deleted meanwhile.
bool VEXQ_ZOOM_SCROLL_AREA::eventFilter(QObject* watched, QEvent* event) {
    // A view that is being destroyed still gets events, but is no VEXQ_VIEW any more.
    if (qobject_cast<VEXQ_VIEW*>(watched) == nullptr || watched != m_view) {
        return false;
    }

    start_temporary_pan(event);
    if (event->type() == QEvent::KeyRelease) {
        end_temporary_pan(static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::Paint && m_birds_eye_view) {
        m_birds_eye_view->update();
    }

    const bool handled = m_zoom_mode_action->isChecked()    ? filter_zoom_mode(event)
                         : m_pan_mode_action->isChecked()   ? filter_pan_mode(event)
                         : m_magnifying_action->isChecked() ? filter_magnifying_mode(event)
                                                            : filter_selection_mode(event);
    return handled || filter_selection_press(event);
}

// ---- Selection mode ----

bool VEXQ_ZOOM_SCROLL_AREA::current_mode_supports_mouse_gesture(const QPoint& point) {
    if (m_pan_mode_action->isChecked() || m_magnifying_action->isChecked()) {
        return false;
    }
    return m_view && m_view->current_mode_supports_mouse_gesture(point);
}

bool VEXQ_ZOOM_SCROLL_AREA::filter_selection_mode(QEvent* event) {
    if (event->type() == QEvent::DragMove && m_ensure_visible) {
        if (const auto* move = dynamic_cast<QDragMoveEvent*>(event)) {
            ensureVisible(move->pos().x(), move->pos().y(), DROP_MARGIN, DROP_MARGIN);
        }
    }
    return event->type() == QEvent::Paint && m_birds_eye_view && QScrollArea::eventFilter(m_view, event);
}

bool VEXQ_ZOOM_SCROLL_AREA::filter_selection_press(QEvent* event) {
    auto* press = event->type() == QEvent::MouseButtonPress ? dynamic_cast<QMouseEvent*>(event) : nullptr;
    if (press == nullptr || !current_mode_supports_mouse_gesture(press->pos())) {
        return false;
    }

    if (press->button() == Qt::LeftButton && press->modifiers() == Qt::NoModifier) {
        VEXQ_SELECTION_MODE_MOUSE_GESTURE_WIDGET::show_mouse_gesture(this, m_view, press->pos());
    } else {
        m_view->selection_mode_no_mouse_gesture(press);
    }
    return true;
}

// ---- Zoom tool ----

bool VEXQ_ZOOM_SCROLL_AREA::filter_zoom_mode(QEvent* event) {
    auto* mouse_event = dynamic_cast<QMouseEvent*>(event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            return mouse_event != nullptr && filter_zoom_press(mouse_event);
        case QEvent::MouseButtonDblClick:
            return zoom_mode_mouse_press_event(event, false);
        case QEvent::MouseMove:
            if (mouse_event != nullptr) {
                m_anchor = mouse_event->pos();
            }
            return false;
        case QEvent::MouseButtonRelease:
        case QEvent::ContextMenu:
            return true;
        case QEvent::KeyPress:
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        default:
            return false;
    }
}

bool VEXQ_ZOOM_SCROLL_AREA::filter_zoom_press(QMouseEvent* event) {
    const bool may_drag = (event->button() == Qt::RightButton) != event->modifiers().testFlag(Qt::ControlModifier);
    if (!may_drag || !m_zoom_drag_enabled) {
        return zoom_mode_mouse_press_event(event, true);
    }

    const QPointer<VEXQ_ZOOM_SCROLL_AREA> alive = this;
    m_anchor = event->pos();
    VEXQ_ZOOM_DRAG_WIDGET::start_zoom_drag(this, m_view, event->pos());
    if (!alive || !m_view || VEXQ_ZOOM_DRAG_WIDGET::is_zoom_drag_activate()) {
        return true;
    }
    return zoom_mode_mouse_press_event(event, false);
}

bool VEXQ_ZOOM_SCROLL_AREA::zoom_mode_mouse_press_event(QEvent* event, bool show_gesture) {
    auto* press = dynamic_cast<QMouseEvent*>(event);
    if (press == nullptr) {
        return false;
    }
    m_anchor = press->pos();
    set_zoom_cursor(is_reversed(press));
    if (show_gesture && !is_reversed(press)) {
        VEXQ_MOUSE_GESTURE_WIDGET::show_mouse_gesture(this, m_view, press->pos());
    } else {
        zoom_mode_no_mouse_gesture(press, show_gesture);
    }
    return true;
}

void VEXQ_ZOOM_SCROLL_AREA::zoom_mode_no_mouse_gesture(QMouseEvent* mouse_event, bool show_right_click_rect) {
    VEXQ_CHECK(m_view != NULL);
    const bool reversed = is_reversed(mouse_event);
    // A release has no button left to drag a band with.
    if (show_right_click_rect && reversed && mouse_event->type() != QEvent::MouseButtonRelease) {
        const QPointer<VEXQ_ZOOM_SCROLL_AREA> alive = this;
        const QRect band = VEXQ_DRAG_TRACKER::track_rect(m_view, m_anchor, nullptr, 0);
        if (!alive || !m_view) {
            return;
        }
        if (!band.isEmpty() && (band.width() >= SHORTEST_BAND || band.height() >= SHORTEST_BAND)) {
            zoom_out_rect(band);
            return;
        }
    }
    m_logical_anchor = m_view->get_logical(mouse_event->pos());
    zoom_one_step(reversed);
}

void VEXQ_ZOOM_SCROLL_AREA::zoom_one_step(bool out) {
    if (out) {
        zoom_out(&m_anchor);
    } else {
        zoom_in(&m_anchor);
    }
    queue_adjust_cursor();
}

// ---- Pan tool ----

void VEXQ_ZOOM_SCROLL_AREA::start_temporary_pan(const QEvent* event) {
    const QMouseEvent* press = as_left_press(event);
    if (press == nullptr || m_pan_mode_action->isChecked()) {
        return;
    }
    if (press->modifiers().testFlag(Qt::ShiftModifier) && press->modifiers().testFlag(Qt::ControlModifier)) {
        m_pan_mode_action->trigger();
    }
}

void VEXQ_ZOOM_SCROLL_AREA::end_temporary_pan(const QKeyEvent* event) {
    if (!m_pan_mode_action->isChecked() || (event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control)) {
        return;
    }
    m_panning = false;
    m_pan_mode_action->setChecked(false);
    Q_EMIT pan_mode_off();
}

bool VEXQ_ZOOM_SCROLL_AREA::filter_pan_mode(QEvent* event) {
    if (const auto* mouse_event = dynamic_cast<QMouseEvent*>(event)) {
        return pan_view(event->type(), mouse_event->globalPos(), mouse_event->button());
    }
    if (const auto* menu_event = dynamic_cast<QContextMenuEvent*>(event)) {
        return pan_view(event->type(), menu_event->globalPos(), Qt::RightButton);
    }
    return pan_view(event->type(), {}, Qt::NoButton);
}

bool VEXQ_ZOOM_SCROLL_AREA::pan_view(QEvent::Type event_type, const QPoint& point, Qt::MouseButtons mouse_button) {
    VEXQ_CHECK(m_view != NULL);
    switch (event_type) {
        case QEvent::MouseButtonPress:
            m_anchor = point;
            m_pan_start = map_coord_from_scroll_area_to_view({});
            if (mouse_button == Qt::LeftButton) {
                m_panning = true;
                m_view->setCursor(Qt::ClosedHandCursor);
            }
            return true;
        case QEvent::MouseButtonRelease:
            m_panning = false;
            m_view->setCursor(Qt::OpenHandCursor);
            return true;
        case QEvent::MouseMove:
            if (m_panning) {
                const QPoint position = m_pan_start + m_anchor - point;
                scroll_to(position.x(), position.y());
            }
            return true;
        default:
            return event_type == QEvent::ContextMenu;
    }
}

// ---- Magnifying tool ----

bool VEXQ_ZOOM_SCROLL_AREA::filter_magnifying_mode(QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) {
        return event->type() == QEvent::MouseButtonRelease;
    }
    const auto* press = dynamic_cast<QMouseEvent*>(event);
    if (press == nullptr) {
        return false;
    }
    m_anchor = press->globalPos();
    VEXQ_MAGNIFYING_GLASS_WIDGET::magnifying(this, m_view, m_anchor);
    return true;
}

// ---- Wheel and keys ----

void VEXQ_ZOOM_SCROLL_AREA::wheelEvent(QWheelEvent* event) {
    // With Alt held, Qt reports the wheel as horizontal.
    const bool fine = event->modifiers().testFlag(Qt::AltModifier);
    const QPoint angle = event->angleDelta();
    const int delta = fine && angle.y() == 0 ? angle.x() : angle.y();

    if (delta == 0) {
        // Zooming and the scrolling below read the vertical wheel only; the horizontal one scrolls as in any area.
        QScrollArea::wheelEvent(event);
        send_fake_mouse_event();
        return;
    }
    event->accept();
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        scroll_by(is_shift_held() ? horizontalScrollBar() : verticalScrollBar(), delta,
                  fine ? FINE_WHEEL_NOTCH : WHEEL_NOTCH);
    } else if (m_view) {
        zoom_by_wheel(event, delta > 0);
    }
    send_fake_mouse_event();
}

void VEXQ_ZOOM_SCROLL_AREA::zoom_by_wheel(const QWheelEvent* event, bool in) {
    // Wheel events reach a scroll area in the coordinates of its viewport.
    QPoint point = m_view->mapFromGlobal(viewport()->mapToGlobal(event->position().toPoint()));
    m_logical_anchor = m_view->get_logical(point);
    const float step = event->modifiers().testFlag(Qt::AltModifier) ? FINE_ZOOM_STEP : VEXQ_VIEW::ZOOM_STEP;
    if (in) {
        zoom_in(&point, step);
    } else {
        zoom_out(&point, step);
    }
    queue_adjust_cursor();
}

void VEXQ_ZOOM_SCROLL_AREA::keyPressEvent(QKeyEvent* event) {
    if (m_zoom_mode_action->isChecked() && event->key() == Qt::Key_Shift) {
        set_zoom_cursor(true);
    }
}

void VEXQ_ZOOM_SCROLL_AREA::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) {
        return;
    }
    end_temporary_pan(event);  // a view that takes no focus sees no keys
    if (m_zoom_mode_action->isChecked() && event->key() == Qt::Key_Shift) {
        set_zoom_cursor(false);
        send_fake_mouse_event();
    } else if (scroll_by_key(event->key())) {
        send_fake_mouse_event();
    }
}

bool VEXQ_ZOOM_SCROLL_AREA::scroll_by_key(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            scroll_by(horizontalScrollBar(), key == Qt::Key_Left ? 1 : -1, 1);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            scroll_by(verticalScrollBar(), key == Qt::Key_Up ? 1 : -1, 1);
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            (is_shift_held() ? horizontalScrollBar() : verticalScrollBar())
                ->triggerAction(key == Qt::Key_PageUp ? QScrollBar::SliderPageStepSub : QScrollBar::SliderPageStepAdd);
            return true;
        default:
            return false;
    }
}

// ---- The pointer ----

void VEXQ_ZOOM_SCROLL_AREA::set_zoom_cursor(bool out) {
    if (m_view) {
        m_view->setCursor(vexq_get_cursor(out ? VEXQ_ZOOM_OUT_CURSOR : VEXQ_ZOOM_IN_CURSOR));
    }
}

// Queued, so that the area has laid itself out for the new zoom.
void VEXQ_ZOOM_SCROLL_AREA::queue_adjust_cursor() {
    QTimer::singleShot(0, this, &VEXQ_ZOOM_SCROLL_AREA::adjust_cursor);
}

void VEXQ_ZOOM_SCROLL_AREA::adjust_cursor() {
    if (!m_view) {
        return;
    }
    const QPoint point = m_view->get_physical(m_logical_anchor);
    m_view->repaint();
    QCursor::setPos(m_view->mapToGlobal(point));
}

void VEXQ_ZOOM_SCROLL_AREA::send_fake_mouse_event() {
    if (!m_view) {
        return;
    }
    const QPoint pointer = QCursor::pos();
    QCoreApplication::postEvent(m_view, new QMouseEvent(QEvent::MouseMove, m_view->mapFromGlobal(pointer), pointer,
                                                        Qt::NoButton, Qt::NoButton, Qt::NoModifier));
}
