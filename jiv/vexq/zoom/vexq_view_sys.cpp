#include "jiv/vexq/zoom/vexq_view_sys.h"

#include <QPainter>

#include "jiv/vexq/internal/vexq_check.h"

int VEXQ_PHYSICAL_DRAWING_MODE_internal_counter = 0;

VEXQ_VIEW::VEXQ_PHYSICAL_DRAWING_HANDLE::VEXQ_PHYSICAL_DRAWING_HANDLE(QPainter* p, bool reset) : m_painter(p) {
    VEXQ_CHECK(p != NULL);
    p->save();
    p->setTransform(reset ? QTransform() : QTransform::fromTranslate(p->transform().dx(), p->transform().dy()));
}

VEXQ_VIEW::VEXQ_PHYSICAL_DRAWING_HANDLE::~VEXQ_PHYSICAL_DRAWING_HANDLE() {
    m_painter->restore();
}
