#include "jiv/vexq/window/vexq_busy_wnd.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/controls/vexq_wait_cursor.h"
#include "jiv/vexq/window/internal/vexq_busy_support.h"

namespace {

constexpr const char* DEFAULT_TEXT = "Please wait...";
constexpr QSize MINIMUM_SIZE(300, 75);
constexpr int FRAME_WIDTH = 2;
constexpr int RESTING_MAXIMUM = 10;  // any range but an empty one stops the bar's animation

}  // namespace

VEXQ_BUSY_WND::VEXQ_BUSY_WND(const QString& text, QWidget* parent, Qt::WindowFlags flags, bool show_at_once)
    : QFrame(parent, flags),
      m_progress_bar(new QProgressBar(this)),
      m_label(new QLabel(text, this)),
      m_show_at_once(show_at_once),
      m_stop_button(new QPushButton("Stop", this)) {
    setMinimumSize(MINIMUM_SIZE);
    setFrameShape(Box);
    setFrameShadow(Plain);
    setLineWidth(FRAME_WIDTH);
    setAutoFillBackground(true);

    m_label->setAlignment(Qt::AlignCenter);
    m_progress_bar->setAlignment(Qt::AlignCenter);
    m_progress_bar->setRange(0, 0);
    m_progress_bar->setValue(0);
    vexq_safe_connect(m_stop_button, SIGNAL(clicked(bool)), this, SLOT(on_stop_button_clicked()));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_progress_bar);
    layout->addWidget(m_stop_button);
    hide_stop_button();

    // Hidden explicitly, or the panel would appear as soon as its parent does.
    setVisible(show_at_once);
    if (show_at_once) {
        vexq_paint_now();
    }
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

VEXQ_BUSY_WND::VEXQ_BUSY_WND(QWidget* parent, Qt::WindowFlags flags, bool show_at_once)
    : VEXQ_BUSY_WND(DEFAULT_TEXT, parent, flags, show_at_once) {}

VEXQ_BUSY_WND::~VEXQ_BUSY_WND() {
    hide();
    if (m_show_at_once) {
        vexq_paint_now();
    }
}

void VEXQ_BUSY_WND::show_up(const QString& text) {
    set_text(text.isEmpty() ? DEFAULT_TEXT : text);
    show();
}

void VEXQ_BUSY_WND::set_text(const QString& text) {
    m_label->setText(text);
    adjustSize();
}

void VEXQ_BUSY_WND::show_stop_button() {
    m_stop_button->show();
    m_stop_button->setEnabled(true);
    adjustSize();
}

void VEXQ_BUSY_WND::hide_stop_button() {
    m_stop_button->hide();
    m_stop_button->setEnabled(false);
    adjustSize();
}

void VEXQ_BUSY_WND::on_stop_button_clicked() {
    m_stop_button->setEnabled(false);
    Q_EMIT stop_button_clicked();
}

void VEXQ_BUSY_WND::center_widget() {
    vexq_center_in_parent(*this);
}

bool VEXQ_BUSY_WND::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        center_widget();
    }
    return false;
}

void VEXQ_BUSY_WND::mousePressEvent(QMouseEvent* event) {
    m_last_mouse_position = event->globalPos();
}

void VEXQ_BUSY_WND::mouseMoveEvent(QMouseEvent* event) {
    move(pos() + event->globalPos() - m_last_mouse_position);
    m_last_mouse_position = event->globalPos();
}

void VEXQ_BUSY_WND::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        m_wait_cursor = std::make_unique<VEXQ_WAIT_CURSOR>();
        m_progress_bar->setRange(0, 0);
        center_widget();
        raise();
    }
}

void VEXQ_BUSY_WND::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        m_progress_bar->setMaximum(RESTING_MAXIMUM);
        m_wait_cursor.reset();
    }
}
