#include "jiv/vexq/zoom/internal/vexq_drag_loop.h"

#include <QEvent>

bool VEXQ_DRAG_LOOP::follow(QWidget* widget, QObject* filter) {
    const QPointer<QWidget> live_widget = widget;
    const QPointer<QObject> live_filter = filter;
    connect(widget, &QObject::destroyed, this, &QEventLoop::quit);
    widget->installEventFilter(filter);
    widget->installEventFilter(this);  // the later filter is asked first

    exec();

    if (!live_widget || !live_filter) {
        return false;
    }
    widget->removeEventFilter(this);
    widget->removeEventFilter(filter);
    return !m_hidden;
}

bool VEXQ_DRAG_LOOP::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        m_hidden = true;
        quit();
    }
    return false;
}
