#include "jiv/vexq/window/vexq_busy_indicator.h"

#include "jiv/vexq/controls/vexq_wait_cursor.h"
#include "jiv/vexq/window/internal/vexq_busy_support.h"
#include "jiv/vexq/window/vexq_busy_wnd.h"

VEXQ_BUSY_INDICATOR::VEXQ_BUSY_INDICATOR(const QString& text, QWidget* parent, int busy_wnd_delay,
                                         int wait_cursor_delay)
    : m_busy_wnd(new VEXQ_BUSY_WND(vexq_busy_parent(parent), {}, false)) {
    if (!text.isEmpty()) {
        set_busy_text(text);
    }
    connect(m_busy_wnd, &VEXQ_BUSY_WND::stop_button_clicked, this, &VEXQ_BUSY_INDICATOR::stop_button_clicked);

    const auto run_after = [this](QTimer& timer, int delay, void (VEXQ_BUSY_INDICATOR::*slot)()) {
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, slot);
        timer.start(delay);
    };
    run_after(m_busy_wnd_timer, busy_wnd_delay, &VEXQ_BUSY_INDICATOR::show_busy_wnd);
    run_after(m_wait_cursor_timer, wait_cursor_delay, &VEXQ_BUSY_INDICATOR::show_wait_cursor);
}

VEXQ_BUSY_INDICATOR::VEXQ_BUSY_INDICATOR(QWidget* parent, int busy_wnd_delay, int wait_cursor_delay)
    : VEXQ_BUSY_INDICATOR(QString(), parent, busy_wnd_delay, wait_cursor_delay) {}

VEXQ_BUSY_INDICATOR::~VEXQ_BUSY_INDICATOR() {
    delete m_busy_wnd;
}

void VEXQ_BUSY_INDICATOR::set_busy_text(const QString& text) {
    if (m_busy_wnd != nullptr) {
        m_busy_wnd->set_text(text);
    }
}

void VEXQ_BUSY_INDICATOR::show_stop_button() {
    if (m_busy_wnd != nullptr) {
        m_busy_wnd->show_stop_button();
    }
}

void VEXQ_BUSY_INDICATOR::hide_stop_button() {
    if (m_busy_wnd != nullptr) {
        m_busy_wnd->hide_stop_button();
    }
}

void VEXQ_BUSY_INDICATOR::show_wait_cursor() {
    m_wait_cursor = std::make_unique<VEXQ_WAIT_CURSOR>();
}

void VEXQ_BUSY_INDICATOR::show_busy_wnd() {
    if (m_busy_wnd != nullptr) {
        m_busy_wnd->show();
    }
}
