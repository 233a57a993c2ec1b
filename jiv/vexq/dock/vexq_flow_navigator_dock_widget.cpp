#include "jiv/vexq/dock/vexq_flow_navigator_dock_widget.h"

#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/vexq/controls/vexq_vertical_label.h"
#include "jiv/vexq/dock/vexq_flow_navigator.h"

namespace {

constexpr const char* TITLE = "Flow Navigator";
constexpr const char* COLLAPSED_SETTING = "Flow_Navigator_Collapsed";
constexpr QChar COLLAPSE_MARK(u'\u00AB');
constexpr QChar EXPAND_MARK(u'\u00BB');
constexpr QSize COLLAPSE_BUTTON_SIZE(16, 18);
constexpr int MINIMUM_WIDTH = 280;
constexpr int MAXIMUM_WIDTH = 700;
constexpr int POP_OUT_WIDTH = 300;
constexpr double STRIP_WIDTH_FACTOR = 1.5;
constexpr int AFTER_THIS_EVENT_MS = 1;

bool is_left_press(const QEvent& event) {
    return (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) &&
           static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
}

}  // namespace

VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET::VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET(QWidget* parent)
    : VEXQ_DOCK_WIDGET(TITLE, parent),
      m_navigator(new VEXQ_FLOW_NAVIGATOR(this, VEXQ_TREE_STYLE_NO_BRANCHES)),
      m_collapse_button(new QToolButton(this)),
      m_strip(new VEXQ_VERTICAL_LABEL(this)) {
    setObjectName("FlowNavigator");
    set_close_button_visibility(false);
    set_detach_button_visibility(false);
    set_pushpin_button_visibility(false);
    setFeatures(NoDockWidgetFeatures);
    setMinimumWidth(MINIMUM_WIDTH);

    setWidget(m_navigator);
    m_navigator->setMouseTracking(true);  // to see the cursor leave the pop-out
    m_navigator->installEventFilter(this);
    connect(m_navigator, &VEXQ_FLOW_NAVIGATOR::action_triggered, this,
            &VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET::hide_navigator);

    m_strip->setText(QString(TITLE) + "  ");
    m_strip->hide();
    m_strip->setToolTip("Click to expand Flow Navigator");
    m_strip->setStyleSheet("QLabel:hover {background-color:#BFDAFF;}");
    m_strip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_strip->installEventFilter(this);

    m_collapse_button->setAutoRaise(true);
    m_collapse_button->setFixedSize(COLLAPSE_BUTTON_SIZE);
    label_button(false);
    add_titlebar_widget(m_collapse_button);
    connect(m_collapse_button, &QToolButton::clicked, this, &VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET::collapse_clicked);

    if (RIZI_REGISTRY_KEY(RIZI_REGISTRY_KEY::VEXQ).value(COLLAPSED_SETTING).toBool()) {
        collapse_clicked();
    }
}

VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET::~VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET() {
    // Popped out, it has no parent to delete it.
    m_navigator->removeEventFilter(this);
    m_strip->removeEventFilter(this);
    delete m_navigator;
}

void VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET::label_button(bool collapsed) {
    m_collapse_button->setText(collapsed ? EXPAND_MARK : COLLAPSE_MARK);
    m_collapse_button->setToolTip(collapsed ? "Expand the Flow Navigator" : "Minimize the Flow Navigator");
}

void VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET::collapse_clicked() {
    const bool collapse = m_collapse_button->text() == COLLAPSE_MARK;
    hide_navigator();
    if (collapse) {
        setFixedWidth(qRound(m_strip->minimumSizeHint().width() * STRIP_WIDTH_FACTOR));
    } else {
        setMaximumWidth(MAXIMUM_WIDTH);
        setMinimumWidth(MINIMUM_WIDTH);
    }
    setWindowTitle(collapse ? "" : TITLE);
    setWidget(collapse ? static_cast<QWidget*>(m_strip) : m_navigator);
    m_strip->setVisible(collapse);
    m_navigator->setVisible(!collapse);
    label_button(collapse);
    RIZI_REGISTRY_KEY(RIZI_REGISTRY_KEY::VEXQ).setValue(COLLAPSED_SETTING, collapse);
}

bool VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET::is_popped_out() const {
    return m_navigator->parent() == nullptr;
}

void VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET::show_clicked() {
    if (is_popped_out()) {
        return;
    }
    m_navigator->setParent(nullptr, Qt::Popup);
    // The click that closes the popup must not reach the strip, which would open it again.
    m_navigator->setAttribute(Qt::WA_NoMouseReplay);
    m_navigator->resize(POP_OUT_WIDTH, m_strip->height());
    m_navigator->move(m_strip->mapToGlobal(QPoint(m_strip->frameSize().width(), 0)));
    m_navigator->show();
}

void VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET::hide_navigator() {
    if (is_popped_out()) {
        m_navigator->hide();
        m_navigator->setParent(this, {});
        m_strip->update();
    }
}

bool VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET::ends_pop_out(const QEvent& event) const {
    if (event.type() == QEvent::Close) {
        return true;  // by Qt itself, as for any popup
    }
    if (event.type() != QEvent::MouseMove && !is_left_press(event)) {
        return false;
    }
    const QPoint cursor = static_cast<const QMouseEvent&>(event).globalPos();
    const QRect strip(m_strip->mapToGlobal(QPoint()), m_strip->size());
    return event.type() == QEvent::MouseMove
               ? !QRect(strip.topLeft(), m_navigator->geometry().bottomRight()).contains(cursor)
               : strip.contains(cursor);
}

bool VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_strip && is_left_press(*event)) {
        QTimer::singleShot(AFTER_THIS_EVENT_MS, this, &VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET::show_clicked);
    } else if (watched == m_navigator && is_popped_out()) {
        if (ends_pop_out(*event)) {
            QTimer::singleShot(AFTER_THIS_EVENT_MS, this, &VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET::hide_navigator);
        }
        m_strip->update();
    }
    return false;
}
