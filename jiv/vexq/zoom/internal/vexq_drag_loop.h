#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

// The nested event loop of one mouse drag. A widget that is hidden or destroyed will never see the button's release,
// so the loop ends then by itself.
class VEXQ_DRAG_LOOP final : public QEventLoop {
public:
    // Lets `filter` see the events of `widget` until it calls exit(). False when the drag was cut short instead; the
    // widget and the filter may be gone then.
    bool follow(QWidget* widget, QObject* filter);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool m_hidden = false;
};

// Owns a child widget for the length of a scope, unless its parent deletes it first.
template <typename WIDGET>
class VEXQ_SCOPED_CHILD : public QPointer<WIDGET> {
public:
    explicit VEXQ_SCOPED_CHILD(WIDGET* widget) : QPointer<WIDGET>(widget) {}
    VEXQ_SCOPED_CHILD(const VEXQ_SCOPED_CHILD&) = delete;
    VEXQ_SCOPED_CHILD& operator=(const VEXQ_SCOPED_CHILD&) = delete;
    ~VEXQ_SCOPED_CHILD() { delete this->data(); }
};
