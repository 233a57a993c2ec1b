#include "jiv/vexq/controls/vexq_wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

VEXQ_WAIT_CURSOR::VEXQ_WAIT_CURSOR(bool active) : m_active(active) {
    if (m_active) {
        begin();
    }
}

VEXQ_WAIT_CURSOR::~VEXQ_WAIT_CURSOR() {
    if (m_active) {
        end();
    }
}

void VEXQ_WAIT_CURSOR::begin() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void VEXQ_WAIT_CURSOR::end() {
    QGuiApplication::restoreOverrideCursor();
}
