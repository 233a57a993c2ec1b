#include "jiv/vexq/window/vexq_main_window.h"

#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/app/vexq_help.h"
#include "jiv/vexq/dock/vexq_dock_mgr.h"
#include "jiv/vexq/dock/vexq_dock_widget.h"
#include "jiv/vexq/dock/vexq_dock_widget_button.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/tree/vexq_tree_view.h"
#include "jiv/vexq/widgets/vexq_widget_inspector.h"

namespace {

constexpr Qt::ToolBarArea EDGES[] = {Qt::LeftToolBarArea, Qt::RightToolBarArea, Qt::TopToolBarArea,
                                     Qt::BottomToolBarArea};

QRect frame_on_screen(const QWidget& widget) {
    return widget.isWindow() ? widget.frameGeometry() : QRect(widget.mapToGlobal(QPoint()), widget.size());
}

QString help_topic_of(const QWidget* widget) {
    if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
        return menu->activeAction() != nullptr ? menu->activeAction()->text() : menu->title();
    }
    while (widget != nullptr && widget->accessibleName().isEmpty()) {
        widget = widget->parentWidget();
    }
    return widget != nullptr ? widget->accessibleName() : QString();
}

}  // namespace

VEXQ_MAIN_WINDOW::VEXQ_MAIN_WINDOW(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
    setDockNestingEnabled(true);
    for (const Qt::ToolBarArea area : EDGES) {
        add_button_bar(area);
    }
    setStyleSheet("QMainWindow::separator:hover { background: darkgray; }");

    auto* help = new QAction("F1 Help", this);
    help->setShortcut(QKeySequence("F1"));
    help->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(help);
    vexq_safe_connect(help, SIGNAL(triggered()), this, SLOT(f1_help()));
}

VEXQ_MAIN_WINDOW::~VEXQ_MAIN_WINDOW() = default;

void VEXQ_MAIN_WINDOW::add_button_bar(Qt::ToolBarArea area) {
    auto* bar = new VEXQ_DOCK_WIDGET_BUTTON_BAR(area, this);
    addToolBar(area, bar);
    m_button_bars[area] = bar;
    bar->hide();
}

VEXQ_DOCK_MGR* VEXQ_MAIN_WINDOW::get_dock_mgr() {
    if (m_dock_mgr == nullptr) {
        m_dock_mgr = std::make_unique<VEXQ_DOCK_MGR>();
    }
    return m_dock_mgr.get();
}

QAction* VEXQ_MAIN_WINDOW::get_main_menu_action(const QString& text) const {
    // menuBar() would give a window without menus an empty bar.
    const QWidget* bar = menuWidget();
    return bar != nullptr ? find_main_menu_action(QString(text).remove('&'), bar->actions()) : nullptr;
}

QAction* VEXQ_MAIN_WINDOW::find_main_menu_action(const QString& text, const QList<QAction*>& actions) const {
    for (QAction* a : actions) {
        VEXQ_CHECK(a != NULL);
        if (a->menu() != nullptr) {
            if (QAction* found = find_main_menu_action(text, a->menu()->actions())) {
                return found;
            }
        } else if (!a->text().isEmpty() && a->text().remove('&') == text) {
            return a;
        }
    }
    return nullptr;
}

void VEXQ_MAIN_WINDOW::hide_unpinned_widgets(QMouseEvent* event) {
    for (const Qt::ToolBarArea area : EDGES) {
        hide_unpinned_widgets(event, area);
    }
}

void VEXQ_MAIN_WINDOW::hide_unpinned_widgets(QMouseEvent* event, Qt::ToolBarArea area) {
    const VEXQ_DOCK_WIDGET_BUTTON_BAR* bar = m_button_bars.value(area);
    if (bar == nullptr) {
        return;
    }
    for (VEXQ_DOCK_WIDGET_BUTTON* button : bar->get_buttons()) {
        VEXQ_DOCK_WIDGET* dock = button->get_dock_widget();
        if (!dock->is_pinned() && !frame_on_screen(*dock).contains(event->globalPos())) {
            dock->hide();
            button->setChecked(false);
        }
    }
}

void VEXQ_MAIN_WINDOW::update_actions() {}

void VEXQ_MAIN_WINDOW::show_widget_inspector() {
    vexq_show_widget_inspector();
}

void VEXQ_MAIN_WINDOW::f1_help() {
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* widget = popup != nullptr ? popup : QApplication::focusWidget();
    auto* tree = qobject_cast<VEXQ_TREE_VIEW*>(widget);
    if (tree == nullptr || !tree->handle_f1_help()) {
        vexq_show_context_help(vexq_qstring_to_stl_string(help_topic_of(widget)));
    }
}
