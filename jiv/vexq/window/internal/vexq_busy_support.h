// What the kinds of busy feedback share.
#pragma once

#include <QWidget>

#include "jiv/vexq/actions/vexq_actions.h"
#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/window/vexq_main_window.h"

// The given widget, or else the application's main window; null when there is neither.
inline QWidget* vexq_busy_parent(QWidget* given) {
    VEXQ_APP* app = vexq_get_app();
    return given == nullptr && app != nullptr ? app->get_main_window() : given;
}

// Does nothing without a parent.
inline void vexq_center_in_parent(QWidget& widget) {
    if (const QWidget* parent = widget.parentWidget()) {
        const QPoint center(parent->frameSize().width() / 2, parent->frameSize().height() / 2);
        QRect frame = widget.frameGeometry();
        frame.moveCenter(widget.isWindow() ? parent->mapToGlobal(center) : center);
        widget.move(frame.topLeft());
    }
}

// Gets changes onto the screen without letting the user act.
inline void vexq_paint_now() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
