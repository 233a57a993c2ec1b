#include "jiv/vexq/controls/vexq_tooltip.h"

#include <QApplication>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QTimerEvent>
#include <QToolTip>

#include "jiv/vexq/internal/vexq_check.h"

namespace {

constexpr QPoint OFFSET_FROM_POINTER(25, 25);
constexpr QSize GAP_WHEN_FLIPPED(4, 24);
constexpr double FULLY_OPAQUE = 255.0;

}  // namespace

VEXQ_TOOLTIP::VEXQ_TOOLTIP(QWidget* parent) : QLabel(parent, Qt::ToolTip) {
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    ensurePolished();
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setFrameStyle(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft);
    setIndent(1);
    setWordWrap(true);
    qApp->installEventFilter(this);
    setWindowOpacity(style()->styleHint(QStyle::SH_ToolTipLabel_Opacity, nullptr, this) / FULLY_OPAQUE);
    setMouseTracking(true);
    close();
}

VEXQ_TOOLTIP::~VEXQ_TOOLTIP() = default;

void VEXQ_TOOLTIP::set_delay_until_show(int milliseconds) {
    m_delay_until_show = milliseconds;
}

void VEXQ_TOOLTIP::set_display_duration(int milliseconds) {
    m_display_duration = milliseconds;
}

void VEXQ_TOOLTIP::show_tooltip(QString text) {
    if (m_delay_until_show == NEVER || text == this->text()) {
        return;
    }
    close();
    m_display_timer.stop();  // the old tip's time must not run out on the waiting one
    m_delay_timer.start(m_delay_until_show, this);
    setText(text);
}

void VEXQ_TOOLTIP::show_immediately() {
    // Showing would fit the window to its text too, but placing it needs the size now.
    if (!testAttribute(Qt::WA_Resized)) {
        adjustSize();
        setAttribute(Qt::WA_Resized, false);
    }
    place_tooltip(QCursor::pos() + OFFSET_FROM_POINTER);
    if (!text().isEmpty()) {
        show();
    }
    restart_display_timer();
}

void VEXQ_TOOLTIP::hide_immediately() {
    m_display_timer.stop();
    m_delay_timer.stop();
    setText({});
    close();
}

void VEXQ_TOOLTIP::hide_tooltip() {
    restart_display_timer();
}

void VEXQ_TOOLTIP::restart_display_timer() {
    if (m_display_duration != NEVER) {
        m_display_timer.start(m_display_duration, this);
    }
}

void VEXQ_TOOLTIP::place_tooltip(const QPoint& position) {
    VEXQ_CHECK(qApp != nullptr);
    const QScreen* screen = QGuiApplication::screenAt(position);
    const QRect bounds = screen != nullptr ? screen->geometry() : QRect();
    QRect tip(position, size());
    if (tip.right() > bounds.right()) {
        tip.translate(-width() - GAP_WHEN_FLIPPED.width(), 0);
    }
    if (tip.bottom() > bounds.bottom()) {
        tip.translate(0, -height() - GAP_WHEN_FLIPPED.height());
    }
    move(tip.topLeft());
}

bool VEXQ_TOOLTIP::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Leave:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::Wheel:
            hide_immediately();
            break;
        default:
            break;
    }
    return false;
}

void VEXQ_TOOLTIP::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_display_timer.timerId()) {
        hide_immediately();
    } else if (event->timerId() == m_delay_timer.timerId()) {
        m_delay_timer.stop();
        show_immediately();
    }
}

void VEXQ_TOOLTIP::paintEvent(QPaintEvent* event) {
    QStyleOptionFrame panel;
    panel.initFrom(this);
    QStylePainter(this).drawPrimitive(QStyle::PE_PanelTipLabel, panel);
    QLabel::paintEvent(event);
}
