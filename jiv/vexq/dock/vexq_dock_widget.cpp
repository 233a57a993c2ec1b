#include "jiv/vexq/dock/vexq_dock_widget.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QTimer>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/app/vexq_help.h"
#include "jiv/vexq/dock/vexq_dock_widget_button.h"
#include "jiv/vexq/dock/vexq_dock_widget_titlebar.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/window/vexq_main_window.h"

namespace {

constexpr int MINIMUM_WIDTH = 200;
constexpr int CURSOR_MARGIN = 3;
constexpr int CURSOR_CHECK_INTERVAL_MS = 500;
constexpr int SIZE_RESTORE_DELAY_MS = 1;

}  // namespace

VEXQ_DOCK_WIDGET::VEXQ_DOCK_WIDGET(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : VEXQ_DOCK_WIDGET(parent, flags) {
    setWindowTitle(title);
}

VEXQ_DOCK_WIDGET::VEXQ_DOCK_WIDGET(QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags), m_main_window(qobject_cast<VEXQ_MAIN_WINDOW*>(parent)) {
    m_delay_timer = new QTimer(this);
    vexq_safe_connect(m_delay_timer, SIGNAL(timeout()), this, SLOT(delay_tick()));
    vexq_safe_connect(this, SIGNAL(dockLocationChanged(Qt::DockWidgetArea)), this,
                      SLOT(dock_location_changed(Qt::DockWidgetArea)));
    vexq_safe_connect(this, SIGNAL(topLevelChanged(bool)), this, SLOT(floating_status_changed(bool)));

    m_titlebar = new VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET(this);
    setTitleBarWidget(m_titlebar);
    vexq_safe_connect(m_titlebar, SIGNAL(search_button_clicked(bool)), this, SIGNAL(search_button_clicked(bool)));
    vexq_safe_connect(m_titlebar, SIGNAL(float_button_clicked(bool)), this, SIGNAL(float_button_clicked(bool)));

    setMouseTracking(true);
    setMinimumWidth(MINIMUM_WIDTH);
    record_pinned(true);
    if (parent != nullptr && m_main_window == nullptr) {
        set_pushpin_button_visibility(false);
    }
}

VEXQ_DOCK_WIDGET::~VEXQ_DOCK_WIDGET() {
    // The base classes may still emit these, when the slots are gone.
    disconnect(this, nullptr, this, nullptr);
}

// Null as well while the main window is being destroyed.
VEXQ_MAIN_WINDOW* VEXQ_DOCK_WIDGET::get_parent() const {
    return qobject_cast<VEXQ_MAIN_WINDOW*>(m_main_window);
}

Qt::ToolBarArea VEXQ_DOCK_WIDGET::to_toolbar_area(Qt::DockWidgetArea area) {
    switch (area) {
        case Qt::RightDockWidgetArea:
            return Qt::RightToolBarArea;
        case Qt::TopDockWidgetArea:
            return Qt::TopToolBarArea;
        case Qt::BottomDockWidgetArea:
            return Qt::BottomToolBarArea;
        default:
            return Qt::LeftToolBarArea;
    }
}

void VEXQ_DOCK_WIDGET::emit_pre_window_exiting() {
    Q_EMIT pre_window_existing();
}

void VEXQ_DOCK_WIDGET::scroll_to_bottom() {}

// ---- Pinning and the side button ----

void VEXQ_DOCK_WIDGET::record_pinned(bool pinned) {
    m_is_pinned = pinned;
    if (m_titlebar != nullptr) {
        m_titlebar->set_pushpin_button_checked(pinned);
    }
}

void VEXQ_DOCK_WIDGET::set_is_pinned(bool pinned) {
    record_pinned(pinned);
    m_visibility = pinned ? VEXQ_DOCK_WIDGET_OPEN : VEXQ_DOCK_WIDGET_MINIMIZED;
    if (!pinned) {
        hide();
    }
}

void VEXQ_DOCK_WIDGET::add_button() {
    if (const VEXQ_MAIN_WINDOW* window = get_parent()) {
        place_button(*window, window->dockWidgetArea(this));
        m_delay_timer->stop();
    }
}

void VEXQ_DOCK_WIDGET::place_button(const VEXQ_MAIN_WINDOW& window, Qt::DockWidgetArea area) {
    if (m_button == nullptr) {
        m_button = std::make_unique<VEXQ_DOCK_WIDGET_BUTTON>(this);
    }
    m_button->set_area(to_toolbar_area(area));
    m_button->setChecked(false);
    window.get_dock_bar_of_area().value(m_button->get_area())->add_button(m_button.get());
}

void VEXQ_DOCK_WIDGET::remove_button() {
    if (m_button != nullptr) {
        m_button->leave_bar();
    }
}

void VEXQ_DOCK_WIDGET::delay_tick() {
    m_delay_timer->stop();
    if (m_is_pinned || is_within_widget(CURSOR_MARGIN)) {
        m_delay_timer->start(CURSOR_CHECK_INTERVAL_MS);
        return;
    }
    hide();
    if (m_button != nullptr) {
        m_button->setChecked(false);
    }
}

bool VEXQ_DOCK_WIDGET::is_within_widget(int margin) const {
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    if (m_area == Qt::LeftDockWidgetArea || m_area == Qt::TopDockWidgetArea) {
        // On these two edges the slack is always the default margin, whatever the caller passes.
        return rect().adjusted(0, 0, CURSOR_MARGIN, CURSOR_MARGIN).contains(cursor);
    }
    // The button bar, which lies beyond the far edge, counts as inside.
    return cursor.x() >= -margin && cursor.y() >= -margin;
}

// ---- Opening, closing and moving ----

void VEXQ_DOCK_WIDGET::open_widget() {
    // A closed dock comes back pinned, so it needs no button.
    if (!isFloating() && !m_is_pinned && !is_closed() && m_button != nullptr) {
        add_button();
    }
    record_pinned(m_is_pinned);
    show();
}

void VEXQ_DOCK_WIDGET::close_widget(bool /*value*/) {
    m_visibility = VEXQ_DOCK_WIDGET_CLOSED;
    remove_button();
    record_pinned(false);
    hide();
}

void VEXQ_DOCK_WIDGET::detach() {
    setFloating(!isFloating());
}

void VEXQ_DOCK_WIDGET::set_visible_and_raise(bool visible) {
    setVisible(visible);
    if (visible) {
        raise();
    }
}

void VEXQ_DOCK_WIDGET::set_visible_and_raise(QAction* action) {
    VEXQ_CHECK(action);
    set_visible_and_raise(true);
    action->setChecked(true);
}

void VEXQ_DOCK_WIDGET::floating_status_changed(bool floating) {
    if (m_titlebar != nullptr) {
        m_titlebar->set_pushpin_button_visibility(!floating && m_pin_visible);
    }
    if (floating) {
        setFeatures(features() & ~DockWidgetVerticalTitleBar);
        record_pinned(true);
        m_visibility = VEXQ_DOCK_WIDGET_DETACHED;
        remove_button();
    } else {
        if (isFloating()) {
            setFloating(false);
        }
        open_widget();
        m_visibility = VEXQ_DOCK_WIDGET_OPEN;
    }
    adapt_title_bar();
}

void VEXQ_DOCK_WIDGET::dock_location_changed() {
    dock_location_changed(m_area);
}

void VEXQ_DOCK_WIDGET::dock_location_changed(Qt::DockWidgetArea area) {
    if (area == Qt::NoDockWidgetArea) {
        return;  // floating: the last known area stays
    }
    m_area = area;
    if (!is_detached() && (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)) {
        setFeatures(features() | DockWidgetVerticalTitleBar);
    }
    if (is_minimized() && m_button == nullptr && get_parent() != nullptr) {
        place_button(*get_parent(), area);
    }
    adapt_title_bar();
}

void VEXQ_DOCK_WIDGET::adapt_title_bar() {
    if (m_titlebar != nullptr) {
        m_titlebar->update_added_widget_to_vert_or_horz();
    }
    update();
}

// At the end of a drag, settles the dock in the area in which the main window now has it.
void VEXQ_DOCK_WIDGET::follow_drag() {
    VEXQ_MAIN_WINDOW* window = get_parent();
    if (window == nullptr || isFloating()) {
        return;
    }
    const Qt::DockWidgetArea area = window->dockWidgetArea(this);
    if (area != m_area && area != Qt::NoDockWidgetArea) {
        window->removeDockWidget(this);
        window->addDockWidget(area, this);
        Q_EMIT topLevelChanged(false);
    }
}

void VEXQ_DOCK_WIDGET::set_size(int width, int height) {
    if (!m_saved_minimum_size.isValid()) {
        m_saved_minimum_size = minimumSize();
        m_saved_maximum_size = maximumSize();
    } else {
        // The limits of a call that is still pending could contradict the new ones.
        setMinimumSize(m_saved_minimum_size);
        setMaximumSize(m_saved_maximum_size);
    }
    if (width >= 0) {
        this->width() >= width ? setMaximumWidth(width) : setMinimumWidth(width);
        request_length(width, Qt::Horizontal);
    }
    if (height >= 0) {
        this->height() >= height ? setMaximumHeight(height) : setMinimumHeight(height);
        request_length(height, Qt::Vertical);
    }
    QTimer::singleShot(SIZE_RESTORE_DELAY_MS, this, &VEXQ_DOCK_WIDGET::restore_min_max_sizes);
}

// Until it is asked, or the user moves a separator, a main window falls back to the size hint when the limits go.
void VEXQ_DOCK_WIDGET::request_length(int length, Qt::Orientation orientation) {
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    if (window != nullptr && length > 0 && !isFloating() && window->dockWidgetArea(this) != Qt::NoDockWidgetArea) {
        window->resizeDocks({this}, {length}, orientation);
    }
}

void VEXQ_DOCK_WIDGET::restore_min_max_sizes() {
    if (m_saved_minimum_size.isValid()) {
        setMinimumSize(std::exchange(m_saved_minimum_size, {}));
        setMaximumSize(std::exchange(m_saved_maximum_size, {}));
    }
}

// ---- The title bar ----

VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET& VEXQ_DOCK_WIDGET::titlebar() const {
    VEXQ_CHECK_TEXT(m_titlebar != nullptr, "m_titlebar != NULL");
    return *m_titlebar;
}

void VEXQ_DOCK_WIDGET::add_titlebar_widget(QWidget* widget) {
    titlebar().add_widget(widget);
}

void VEXQ_DOCK_WIDGET::set_menu(QMenu* menu) {
    titlebar().set_menu(menu);
}

void VEXQ_DOCK_WIDGET::click_titlebar_button(VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET_BUTTON_ENUM button) {
    titlebar().press_button(button);
}

void VEXQ_DOCK_WIDGET::set_close_button_visibility(bool visible) {
    titlebar().set_close_button_visibility(visible);
}

void VEXQ_DOCK_WIDGET::set_detach_button_visibility(bool visible) {
    titlebar().set_detach_button_visibility(visible);
}

void VEXQ_DOCK_WIDGET::set_pushpin_button_visibility(bool visible) {
    m_pin_visible = visible;
    titlebar().set_pushpin_button_visibility(visible);
}

void VEXQ_DOCK_WIDGET::set_float_button_visibility(bool visible) {
    titlebar().set_float_button_visibility(visible);
}

void VEXQ_DOCK_WIDGET::set_menu_button_visibility(bool visible) {
    titlebar().set_menu_button_visibility(visible);
}

void VEXQ_DOCK_WIDGET::set_search_button_visibility(bool visible) {
    titlebar().set_search_button_visibility(visible);
}

// ---- Help ----

std::string VEXQ_DOCK_WIDGET::get_help_topic_string() {
    const QWidget* parent = parentWidget();
    return vexq_qstring_to_stl_string(windowTitle() + (parent != nullptr ? parent->accessibleName() : QString()));
}

void VEXQ_DOCK_WIDGET::help_button_clicked() {
    vexq_show_context_help(get_help_topic_string());
}

void VEXQ_DOCK_WIDGET::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        help_button_clicked();
    } else {
        QDockWidget::keyPressEvent(event);
    }
}

void VEXQ_DOCK_WIDGET::childEvent(QChildEvent* event) {
    QDockWidget::childEvent(event);
    if (!event->polished() || !event->child()->isWidgetType()) {
        return;
    }
    for (const QPushButton* button : event->child()->findChildren<QPushButton*>()) {
        if (button->text() == "Help" || button->objectName().contains("help")) {
            qDebug("Found a Help button");
            connect(button, &QPushButton::clicked, this, &VEXQ_DOCK_WIDGET::help_button_clicked, Qt::UniqueConnection);
            return;
        }
    }
}

// ---- Other events ----

bool VEXQ_DOCK_WIDGET::event(QEvent* event) {
    const bool result = QDockWidget::event(event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (const VEXQ_MAIN_WINDOW* window = get_parent()) {
                m_area = window->dockWidgetArea(this);
            }
            break;
        case QEvent::MouseButtonRelease:
            follow_drag();
            break;
        case QEvent::WindowTitleChange:
            setAccessibleName(QString::fromStdString(get_help_topic_string()));
            copy_title();
            break;
        case QEvent::Leave:
            if (!m_is_pinned) {
                m_delay_timer->stop();
            }
            break;
        default:
            break;
    }
    return result;
}

void VEXQ_DOCK_WIDGET::copy_title() {
    if (m_titlebar != nullptr) {
        m_titlebar->set_text(windowTitle());
    }
}

void VEXQ_DOCK_WIDGET::paintEvent(QPaintEvent* event) {
    if (isFloating()) {
        QStyleOptionFrame option;
        option.initFrom(this);
        option.lineWidth = 1;
        QStylePainter(this).drawPrimitive(QStyle::PE_FrameWindow, option);
    }
    copy_title();
    QDockWidget::paintEvent(event);
}

void VEXQ_DOCK_WIDGET::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    Q_EMIT dock_widget_active_state_changed(true);
    if (is_closed()) {
        set_is_pinned(true);
    }
    if (m_titlebar != nullptr) {
        m_titlebar->update_button_active_state();
    }
}

void VEXQ_DOCK_WIDGET::hideEvent(QHideEvent* event) {
    QDockWidget::hideEvent(event);
    Q_EMIT dock_widget_active_state_changed(false);
}
