// The icons, pictures and actions of the catalogues.
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMovie>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "examples/gallery/gallery.h"
#include "jiv/vexq/actions/vexq_actions.h"
#include "jiv/vexq/actions/vexq_locate_menu.h"
#include "jiv/vexq/actions/vexq_tcl_action.h"
#include "jiv/vexq/icons/vexq_global_images.h"
#include "jiv/vexq/icons/vexq_icons.h"

namespace {

QWidget* create_icon_page() {
    auto* list = new QListWidget;
    list->setViewMode(QListView::IconMode);
    list->setResizeMode(QListView::Adjust);
    list->setIconSize({32, 32});
    list->setGridSize({120, 64});
    for (int value = 1; value <= VEXQ_ICON_COUNT; ++value) {
        const auto icon = static_cast<VEXQ_ICON_ENUM>(value);
        const QString stem = vexq_get_icon_file_names(icon).first().section("vexq_", 1).section('.', 0, 0);
        if (!stem.endsWith("_spare")) {
            new QListWidgetItem(vexq_get_icon(icon), stem, list);
        }
    }
    return list;
}

QWidget* create_picture_page() {
    auto* pictures = new QWidget;
    auto* column = new QVBoxLayout(pictures);
    const auto add_label = [column](const QString& text = {}) {
        auto* label = new QLabel(text);
        column->addWidget(label);
        return label;
    };
    for (const VEXQ_MOVIE_ENUM id : {VEXQ_BUSY_SPINNER_MOVIE, VEXQ_GENERATION_WHEEL_MOVIE}) {
        QMovie* movie = vexq_get_movie(id);
        movie->setParent(pictures);
        add_label()->setMovie(movie);
        movie->start();
    }
    for (int value = VEXQ_ZOOM_IN_CURSOR; value <= VEXQ_MAGNIFYING_CURSOR; ++value) {
        add_label(QString("Point here for cursor %1").arg(value))
            ->setCursor(vexq_get_cursor(static_cast<VEXQ_CURSOR_ENUM>(value)));
    }
    for (const VEXQ_PIXMAP_ENUM id :
         {VEXQ_COMPANY_LOGO_PIXMAP, VEXQ_NOTIVO_MAJOR_UPDATE_PIXMAP, VEXQ_SPLASH_SCREEN_PIXMAP}) {
        add_label()->setPixmap(vexq_get_pixmap(id));
    }
    auto* page = new QScrollArea;
    page->setWidget(pictures);
    return page;
}

QWidget* create_action_page() {
    auto* window = new QMainWindow;
    QToolBar* tool_bar = window->addToolBar("Actions");
    for (const VEXQ_ACTION_ENUM id : {VEXQ_NEW_ACTION, VEXQ_OPEN_ACTION, VEXQ_SAVE_ACTION, VEXQ_CUT_ACTION,
                                      VEXQ_COPY_ACTION, VEXQ_PASTE_ACTION, VEXQ_UNDO_ACTION, VEXQ_REDO_ACTION}) {
        tool_bar->addAction(vexq_create_action(id, window));
    }
    auto* script = new VEXQ_TCL_ACTION(vexq_get_icon(VEXQ_RUN_TCL_SCRIPT_1_ICON), "Run a failing script", window);
    script->set_tcl_function("expr {1 / 0}");
    tool_bar->addAction(script);

    auto* locate = new VEXQ_LOCATE_MENU(window);
    for (QAction* action : locate->actions()) {
        action->setEnabled(true);
    }
    QObject::connect(locate, &VEXQ_LOCATE_MENU::locate_triggered, [status = window->statusBar()](CLSID kind) {
        status->showMessage(QString::fromStdString(fio_clsid_to_str(kind, FIO_CLSID_FORMAT_REGISTRY)));
    });
    window->menuBar()->addMenu(locate);
    return window;
}

const GALLERY_SECTION section("Catalogues", [](GALLERY_SECTION& catalogues) {
    catalogues.add_page("Icons", create_icon_page);
    catalogues.add_page("Pictures and cursors", create_picture_page);
    catalogues.add_page("Actions", create_action_page);
});

}  // namespace
