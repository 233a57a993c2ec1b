#include "jiv/vexq/dock/vexq_dock_widget_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QWidgetAction>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/dock/vexq_dock_widget.h"
#include "jiv/vexq/window/vexq_main_window.h"

namespace {

constexpr QSize ICON_SIZE(16, 16);
constexpr int QUARTER_TURN = 90;

// Puts a widget into a tool bar without taking it over, as the action of QToolBar::addWidget would.
class LENDING_ACTION : public QWidgetAction {
public:
    LENDING_ACTION(QWidget* widget, QToolBar* bar) : QWidgetAction(bar), m_widget(widget) {}

protected:
    QWidget* createWidget(QWidget* container) override {
        if (container != parent()) {
            return nullptr;
        }
        m_widget->setParent(container);
        return m_widget;
    }

    void deleteWidget(QWidget* widget) override { widget->setParent(nullptr); }

private:
    QWidget* m_widget;
};

QString bar_title(Qt::ToolBarArea area) {
    switch (area) {
        case Qt::LeftToolBarArea:
            return "Left Button Toolbar";
        case Qt::RightToolBarArea:
            return "Right Button Toolbar";
        case Qt::TopToolBarArea:
            return "Top Button Toolbar";
        case Qt::BottomToolBarArea:
            return "Bottom Button Toolbar";
        default:
            return {};
    }
}

VEXQ_DOCK_WIDGET_BUTTON_BAR* bar_of(const QWidget& button) {
    return qobject_cast<VEXQ_DOCK_WIDGET_BUTTON_BAR*>(button.parent());
}

}  // namespace

VEXQ_DOCK_WIDGET_BUTTON::VEXQ_DOCK_WIDGET_BUTTON(VEXQ_DOCK_WIDGET* dock, QWidget* parent)
    : QToolButton(parent), m_dock(dock) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setText(dock->windowTitle());
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    if (const VEXQ_MAIN_WINDOW* window = dock->get_parent()) {
        if (const QAction* entry = window->get_main_menu_action(dock->windowTitle())) {
            setIcon(entry->icon());
        }
    }
    vexq_safe_connect(this, SIGNAL(clicked(bool)), this, SLOT(on_clicked(bool)));
}

VEXQ_DOCK_WIDGET_BUTTON::~VEXQ_DOCK_WIDGET_BUTTON() {
    leave_bar();
}

void VEXQ_DOCK_WIDGET_BUTTON::leave_bar() {
    if (VEXQ_DOCK_WIDGET_BUTTON_BAR* bar = bar_of(*this)) {
        bar->remove_button(this);
    }
}

void VEXQ_DOCK_WIDGET_BUTTON::set_area(Qt::ToolBarArea area) {
    m_area = area;
    updateGeometry();
    update();
}

bool VEXQ_DOCK_WIDGET_BUTTON::is_turned() const {
    return m_area == Qt::LeftToolBarArea || m_area == Qt::RightToolBarArea;
}

QSize VEXQ_DOCK_WIDGET_BUTTON::sizeHint() const {
    return is_turned() ? QToolButton::sizeHint().transposed() : QToolButton::sizeHint();
}

void VEXQ_DOCK_WIDGET_BUTTON::on_clicked(bool checked) {
    m_dock->set_visible_and_raise(checked);
    if (!checked) {
        m_dock->setFloating(false);
    } else if (const VEXQ_DOCK_WIDGET_BUTTON_BAR* bar = bar_of(*this)) {
        for (VEXQ_DOCK_WIDGET_BUTTON* other : bar->get_buttons()) {
            if (other != this) {
                other->m_dock->hide();
                other->setChecked(false);
            }
        }
    }
}

void VEXQ_DOCK_WIDGET_BUTTON::paintEvent(QPaintEvent* /*event*/) {
    setText(m_dock->windowTitle());
    QStyleOptionToolButton option;
    initStyleOption(&option);

    QStylePainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (is_turned()) {
        const bool reads_upwards = m_area == Qt::LeftToolBarArea;
        painter.translate(reads_upwards ? QPoint(0, height()) : QPoint(width(), 0));
        painter.rotate(reads_upwards ? -QUARTER_TURN : QUARTER_TURN);
        option.rect = option.rect.transposed();
    }
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

VEXQ_DOCK_WIDGET_BUTTON_BAR::VEXQ_DOCK_WIDGET_BUTTON_BAR(Qt::ToolBarArea area, QWidget* parent)
    : QToolBar(bar_title(area), parent) {
    setMovable(false);
    setIconSize(ICON_SIZE);
}

void VEXQ_DOCK_WIDGET_BUTTON_BAR::add_button(VEXQ_DOCK_WIDGET_BUTTON* button) {
    if (!m_actions.contains(button)) {
        button->leave_bar();
        m_actions[button] = new LENDING_ACTION(button, this);
        addAction(m_actions[button]);
    }
    m_actions[button]->setVisible(true);
    show();
}

void VEXQ_DOCK_WIDGET_BUTTON_BAR::remove_button(VEXQ_DOCK_WIDGET_BUTTON* button) {
    if (const std::unique_ptr<QAction> action{m_actions.take(button)}) {
        removeAction(action.get());
    }
    if (m_actions.isEmpty()) {
        hide();
    }
}

QList<VEXQ_DOCK_WIDGET_BUTTON*> VEXQ_DOCK_WIDGET_BUTTON_BAR::get_buttons() const {
    QList<VEXQ_DOCK_WIDGET_BUTTON*> buttons;
    for (QWidget* button : m_actions.keys()) {
        buttons.append(static_cast<VEXQ_DOCK_WIDGET_BUTTON*>(button));
    }
    return buttons;
}
