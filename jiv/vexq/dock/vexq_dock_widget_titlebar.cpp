#include "jiv/vexq/dock/vexq_dock_widget_titlebar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/dock/internal/vexq_titlebar_form.h"
#include "jiv/vexq/dock/vexq_dock_widget.h"
#include "jiv/vexq/internal/vexq_check.h"

namespace {

using enum VEXQ_TITLEBAR_FORM::ROLE;

constexpr int FRAME_THICKNESS = 2;
constexpr int CELL_SIDE = 14;
constexpr int CELL_END_MARGIN = 2;
constexpr int CELL_RISE = 5;  // from the middle of the bar to a cell's top
constexpr int ACTIVE_CELL_LIGHTNESS = 110;

struct CELL {
    VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET_BUTTON_ENUM button;
    const char* tool_tip;
};

// From the far end inwards.
constexpr CELL CELLS[] = {
    {VEXQ_TITLEBAR_CLOSE_BUTTON, "Close"},
    {VEXQ_TITLEBAR_DETACH_BUTTON, "Detach"},
    {VEXQ_TITLEBAR_AUTO_HIDE_BUTTON, "Auto Hide"},
    {VEXQ_TITLEBAR_MENU_BUTTON, "Open Menu"},
};

}  // namespace

VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET(VEXQ_DOCK_WIDGET* dock)
    : QWidget(dock), m_dock(dock) {
    setMouseTracking(true);
    m_form = std::make_unique<VEXQ_TITLEBAR_FORM>(this);
    connect_buttons();
}

VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::~VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET() = default;

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::connect_buttons() {
    for (const auto& buttons : {m_form->horizontal.buttons, m_form->vertical.buttons}) {
        vexq_safe_connect(buttons[PIN], SIGNAL(clicked(bool)), this, SLOT(toggle_pin(bool)));
        vexq_safe_connect(buttons[MENU], SIGNAL(pressed()), this, SLOT(menu_button_pressed()));
        vexq_safe_connect(buttons[SEARCH], SIGNAL(clicked(bool)), this, SLOT(search_button_clicked_slot(bool)));
        vexq_safe_connect(buttons[FLOAT], SIGNAL(clicked(bool)), this, SLOT(float_button_clicked_slot(bool)));
        if (m_dock != nullptr) {
            vexq_safe_connect(buttons[CLOSE], SIGNAL(clicked()), m_dock, SLOT(close_widget()));
            vexq_safe_connect(buttons[DETACH], SIGNAL(clicked()), m_dock, SLOT(detach()));
        }
    }
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::set_text(const QString& text) {
    m_form->horizontal.title->setText(text);
    m_form->vertical.title->setText(text);
}

// ---- The buttons ----

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::set_close_button_visibility(bool visible) {
    m_close_visible = visible;
    m_form->set_visible(CLOSE, visible);
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::set_detach_button_visibility(bool visible) {
    m_detach_visible = visible;
    m_form->set_visible(DETACH, visible);
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::set_pushpin_button_visibility(bool visible) {
    m_pin_visible = visible;
    m_form->set_visible(PIN, visible);
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::set_menu_button_visibility(bool visible) {
    m_menu_visible = visible;
    m_form->set_visible(MENU, visible);
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::set_float_button_visibility(bool visible) {
    m_form->set_visible(FLOAT, visible);
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::set_search_button_visibility(bool visible) {
    m_form->set_visible(SEARCH, visible);
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::set_pushpin_button_checked(bool checked) {
    m_is_pinned = checked;
    m_form->set_checked(PIN, checked);
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::set_menu(QMenu* menu) {
    m_form->set_visible(MENU, true);
    m_menu = menu;
}

VEXQ_DOCK_WIDGET& VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::dock() const {
    VEXQ_CHECK_TEXT(m_dock != nullptr, "Dock widget parent is not set up yet");
    return *m_dock;
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::press_button(BUTTON button) {
    if (button == VEXQ_TITLEBAR_CLOSE_BUTTON) {
        dock().close_widget();
    } else if (button == VEXQ_TITLEBAR_DETACH_BUTTON) {
        dock().detach();
    } else if (button == VEXQ_TITLEBAR_AUTO_HIDE_BUTTON) {
        toggle_pin(!m_is_pinned);
    }
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::toggle_pin(bool value) {
    dock().set_is_pinned(value);
    if (value) {
        dock().remove_button();
    } else {
        dock().add_button();
    }
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::menu_button_pressed() {
    const QPointer<QWidget> self = this;  // an entry of the menu may delete the dock
    if (m_menu != nullptr) {
        const QToolButton* button = m_form->frame(is_vertical()).buttons[MENU];
        m_menu->exec(button->mapToGlobal(button->rect().bottomLeft()));
    }
    if (self != nullptr) {
        for (QToolButton* button : m_form->buttons(MENU)) {
            button->setDown(false);
        }
    }
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::search_button_clicked_slot(bool checked) {
    m_form->set_checked(SEARCH, checked);
    Q_EMIT search_button_clicked(checked);
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::float_button_clicked_slot(bool checked) {
    m_form->set_checked(FLOAT, checked);
    Q_EMIT float_button_clicked(checked);
}

// ---- Orientation ----

bool VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::is_vertical() const {
    return m_dock != nullptr && m_dock->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar);
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::add_widget(QWidget* widget) {
    const VEXQ_TITLEBAR_FORM::FRAME& frame = m_form->horizontal;
    m_added_widgets.append(widget);
    frame.layout->insertWidget(frame.layout->indexOf(frame.buttons[MENU]), widget);
    if (is_vertical()) {
        update_added_widget_to_vert_or_horz();
    }
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::update_added_widget_to_vert_or_horz() {
    const VEXQ_TITLEBAR_FORM::FRAME& frame = m_form->frame(is_vertical());
    QWidget* previous = is_vertical() ? static_cast<QWidget*>(frame.buttons[MENU]) : frame.title;
    m_added_widgets.removeAll(nullptr);
    for (QWidget* widget : m_added_widgets) {
        m_form->horizontal.layout->removeWidget(widget);
        m_form->vertical.layout->removeWidget(widget);
        frame.layout->insertWidget(frame.layout->indexOf(previous) + 1, widget);
        previous = widget;
    }
    show_current_frame();
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::show_current_frame() {
    m_form->frame(!is_vertical()).frame->hide();
    m_form->frame(is_vertical()).frame->show();
}

QSize VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::sizeHint() const {
    const QSize frame = is_vertical() ? QSize(FRAME_THICKNESS, 0) : QSize(0, FRAME_THICKNESS);
    return m_form->frame(is_vertical()).layout->sizeHint() + frame;
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::paintEvent(QPaintEvent* event) {
    show_current_frame();
    QWidget::paintEvent(event);
}

// ---- The cells ----

bool VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::has_cell(BUTTON button) const {
    return (button == VEXQ_TITLEBAR_CLOSE_BUTTON && m_close_visible) ||
           (button == VEXQ_TITLEBAR_DETACH_BUTTON && m_detach_visible) ||
           (button == VEXQ_TITLEBAR_AUTO_HIDE_BUTTON && m_pin_visible) ||
           (button == VEXQ_TITLEBAR_MENU_BUTTON && m_menu_visible);
}

QPoint VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::get_icon_position(BUTTON button, QRect bar) const {
    int number = 1;
    for (const CELL& cell : CELLS) {
        if (cell.button == button) {
            break;
        }
        number += has_cell(cell.button) ? 1 : 0;
    }
    return {bar.right() - CELL_END_MARGIN - CELL_SIDE * number, bar.height() / 2 - CELL_RISE};
}

VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::BUTTON VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::icon_hit_test(QPoint point,
                                                                                         QRect bar) const {
    // Hiding the dock sends the bar a Leave while the cursor is still where the bar was painted: a tip shown then
    // would stand beside the side bar and take the next click.
    if (!isVisible() || !bar.contains(point)) {
        QToolTip::hideText();
        return VEXQ_TITLEBAR_NO_BUTTON;
    }
    if (is_vertical()) {
        point = bar.topLeft() + QPoint(bar.bottom() - point.y(), point.x() - bar.left());
        bar = bar.transposed();
    }
    for (const CELL& cell : CELLS) {
        const QPoint corner = get_icon_position(cell.button, bar);
        if (has_cell(cell.button) && QRect(corner, corner + QPoint(CELL_SIDE, CELL_SIDE)).contains(point)) {
            QToolTip::showText(QCursor::pos(), cell.tool_tip);
            return cell.button;
        }
    }
    QToolTip::hideText();
    return VEXQ_TITLEBAR_NO_BUTTON;
}

QPixmap VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::get_title_bar_button(BUTTON button, const QIcon& icon) const {
    const QColor ground = QApplication::palette().color(QPalette::Window);
    QPixmap pixmap(CELL_SIDE, CELL_SIDE);
    pixmap.fill(button == m_active_button ? ground.lighter(ACTIVE_CELL_LIGHTNESS) : ground);
    QPainter painter(&pixmap);
    icon.paint(&painter, pixmap.rect());
    painter.end();
    return pixmap;
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::update_button_active_state() {
    update_button_active_state(mapFromGlobal(QCursor::pos()));
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::update_button_active_state(QPoint point) {
    m_active_button = icon_hit_test(point, rect());
    update();
}

bool VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::event(QEvent* event) {
    if (event->type() == QEvent::Leave) {
        update_button_active_state();
    }
    return QWidget::event(event);
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::mousePressEvent(QMouseEvent* event) {
    const BUTTON button = icon_hit_test(event->pos(), rect());
    event->setAccepted(button != VEXQ_TITLEBAR_NO_BUTTON);
    press_button(button);
}

void VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET::mouseMoveEvent(QMouseEvent* event) {
    update_button_active_state(event->pos());
    event->ignore();
}
