#include "jiv/vexq/zoom/internal/vexq_drag_loop.h"

#include <QEvent>

namespace {

constexpr int CUT_SHORT = 1;

}  // namespace

bool VEXQ_DRAG_LOOP::follow(QWidget* widget, QObject* filter) {
    const QPointer<QWidget> live_widget = widget;
    const QPointer<QObject> live_filter = filter;
    connect(widget, &QObject::destroyed, this, [this] { exit(CUT_SHORT); });
    widget->installEventFilter(filter);
    widget->installEventFilter(this);  // the later filter is asked first

    const bool completed = exec() == 0;

    if (!live_widget || !live_filter)
        return false;
    widget->removeEventFilter(this);
    widget->removeEventFilter(filter);
    return completed;
}

bool VEXQ_DRAG_LOOP::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Hide)
        exit(CUT_SHORT);
    return false;
}
