#include "examples/gallery/gallery_window.h"

#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>

#include "jiv/vexq/actions/vexq_actions.h"
#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/app/vexq_logger.h"
#include "jiv/vexq/dock/vexq_dock_widget_button.h"
#include "jiv/vexq/dock/vexq_flow_navigator.h"
#include "jiv/vexq/dock/vexq_flow_navigator_dock_widget.h"
#include "jiv/vexq/icons/vexq_icons.h"
#include "jiv/vexq/tree/vexq_tree_model.h"
#include "jiv/vexq/window/vexq_mdi_area.h"
#include "jiv/vexq/window/vexq_tool_bar.h"

namespace {

constexpr QSize WINDOW_SIZE(1400, 900);
constexpr int LOG_HEIGHT = 130;

}  // namespace

GALLERY_WINDOW::GALLERY_WINDOW() {
    setWindowTitle("Brenvox Gallery");
    setWindowIcon(vexq_get_icon(VEXQ_BRENVOX_ICON));
    resize(WINDOW_SIZE);
    set_mdi_area(new VEXQ_MDI_AREA(this));
    setCentralWidget(get_mdi_area());

    QAction* quit = menuBar()->addMenu("&File")->addAction("E&xit", this, &QWidget::close);
    quit->setShortcut(QKeySequence("Ctrl+Q"));
    m_view_menu = menuBar()->addMenu("&View");
    add_exhibits();
    add_icon_dock();
    add_log_dock();
    add_tool_bar();
    QCoreApplication::instance()->installEventFilter(this);
}

void GALLERY_WINDOW::add_exhibits() {
    auto* dock = new VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET(this);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    VEXQ_FLOW_NAVIGATOR* navigator = dock->get_flow_navigator();

    for (const GALLERY_SECTION& section : GALLERY_SECTION::all()) {
        QMenu* menu = menuBar()->addMenu(section.title());
        QStandardItem* heading = navigator->append_section(section.title());
        for (const GALLERY_SECTION::EXHIBIT& exhibit : section.exhibits()) {
            QAction* action = menu->addAction(exhibit.title, this, [this, exhibit] { open(exhibit); });
            vexq_get_app()->get_logger()->add_action(action);
            navigator->append_action(action, heading);
        }
    }
}

void GALLERY_WINDOW::open(const GALLERY_SECTION::EXHIBIT& exhibit) {
    if (exhibit.open_dialog) {
        exhibit.open_dialog(this);
        return;
    }
    QMdiSubWindow* document = get_mdi_area()->addSubWindow(exhibit.create_page());
    document->setWindowTitle(exhibit.title);
    document->showMaximized();
}

void GALLERY_WINDOW::add_dock(Qt::DockWidgetArea area, VEXQ_DOCK_WIDGET* dock, const QIcon& icon) {
    addDockWidget(area, dock);
    m_view_menu->addAction(icon, dock->windowTitle(), dock, &VEXQ_DOCK_WIDGET::open_widget);
}

void GALLERY_WINDOW::add_icon_dock() {
    auto* dock = new VEXQ_DOCK_WIDGET("Commands", this);
    auto* model = new VEXQ_TREE_MODEL(dock);
    for (const VEXQ_ACTION_ENUM id : {VEXQ_CUT_ACTION, VEXQ_COPY_ACTION, VEXQ_PASTE_ACTION, VEXQ_ZOOM_IN_ACTION}) {
        const QAction* action = vexq_create_action(id, model);
        model->appendRow(new QStandardItem(action->icon(), action->iconText()));
    }
    auto* filtered = new QSortFilterProxyModel(dock);
    filtered->setSourceModel(model);
    filtered->setFilterCaseSensitivity(Qt::CaseInsensitive);
    connect(dock, &VEXQ_DOCK_WIDGET::filter_option_changed, filtered, &QSortFilterProxyModel::setFilterFixedString);

    auto* view = new VEXQ_TREE_VIEW;
    view->setModel(filtered);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    dock->initialize_with_search_widget(view, true);
    add_dock(Qt::RightDockWidgetArea, dock, vexq_get_icon(VEXQ_FILTER_ICON));
}

void GALLERY_WINDOW::add_log_dock() {
    auto* dock = new VEXQ_DOCK_WIDGET("Log", this);
    auto* log = new QPlainTextEdit;
    log->setReadOnly(true);
    vexq_get_app()->get_logger()->connect_to_log_signal(log, SLOT(appendPlainText(QString)));
    dock->setWidget(log);

    auto* menu = new QMenu(dock);
    menu->addAction("Clear", log, &QPlainTextEdit::clear);
    dock->set_menu(menu);
    add_dock(Qt::BottomDockWidgetArea, dock, vexq_get_icon(VEXQ_MENU_DOCKWIDGET_ICON));
    resizeDocks({dock}, {LOG_HEIGHT}, Qt::Vertical);
}

void GALLERY_WINDOW::add_tool_bar() {
    auto* bar = new VEXQ_TOOL_BAR("Standard", this);
    addToolBar(bar);
    QAction* large = m_view_menu->addAction(vexq_get_icon(VEXQ_ZOOM_IN_ICON), "&Large Icons");
    large->setCheckable(true);
    large->setChecked(VEXQ_TOOL_BAR::get_large_icon_setting());
    connect(large, &QAction::toggled, this, [this](bool on) { VEXQ_TOOL_BAR::set_large_icons(this, on); });
    bar->addActions(m_view_menu->actions());
}

// A press elsewhere in the window puts the auto-hidden docks away. Their side buttons see to themselves.
bool GALLERY_WINDOW::eventFilter(QObject* watched, QEvent* event) {
    const auto* widget = event->type() == QEvent::MouseButtonPress ? qobject_cast<QWidget*>(watched) : nullptr;
    if (widget != nullptr && widget->window() == this && !qobject_cast<const VEXQ_DOCK_WIDGET_BUTTON*>(widget)) {
        hide_unpinned_widgets(static_cast<QMouseEvent*>(event));
    }
    return false;
}
