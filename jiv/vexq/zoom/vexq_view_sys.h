#pragma once

#include "jiv/vexq/zoom/vexq_view.h"

// For the use of derived views; the library leaves it at zero.
extern VEXQ_EXPORT int VEXQ_PHYSICAL_DRAWING_MODE_internal_counter;

// While it lives the painter draws one pixel per unit, for handles, markers and texts that must not grow with the zoom.
class VEXQ_EXPORT VEXQ_VIEW::VEXQ_PHYSICAL_DRAWING_HANDLE {
public:
    // With `reset` the origin is the widget's corner; without, it stays at the logical origin.
    VEXQ_PHYSICAL_DRAWING_HANDLE(QPainter* p, bool reset);
    VEXQ_PHYSICAL_DRAWING_HANDLE(const VEXQ_PHYSICAL_DRAWING_HANDLE&) = delete;
    VEXQ_PHYSICAL_DRAWING_HANDLE& operator=(const VEXQ_PHYSICAL_DRAWING_HANDLE&) = delete;
    ~VEXQ_PHYSICAL_DRAWING_HANDLE();

private:
    QPainter* m_painter;
};
