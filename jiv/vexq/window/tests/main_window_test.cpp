#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>

#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/vexq/icons/vexq_global_images.h"
#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/tests/stand_in_modules.h"
#include "jiv/vexq/tree/vexq_tree_view.h"
#include "jiv/vexq/window/vexq_clickable_label.h"
#include "jiv/vexq/window/vexq_main_window.h"
#include "jiv/vexq/window/vexq_mdi_area.h"
#include "jiv/vexq/window/vexq_tool_bar.h"
#include "testing/fresh_process.h"

using namespace brenvox_testing;

namespace {

class MainWindow : public APP_TEST {
protected:
    STAND_IN_MODULES m_modules;
    VEXQ_MAIN_WINDOW m_window;
};

using MdiArea = MainWindow;
using ToolBar = MainWindow;

QMdiSubWindow* add_document(QMdiArea& area, const QString& title) {
    QMdiSubWindow* document = area.addSubWindow(new QWidget);
    document->setAttribute(Qt::WA_DeleteOnClose, false);
    document->setWindowTitle(title);
    document->show();
    return document;
}

QVariant stored_icon_choice() {
    return RIZI_REGISTRY_KEY(RIZI_REGISTRY_KEY::TOOLBAR).value("Large_icons");
}

}  // namespace

TEST_F(MainWindow, FindsMenuEntriesDepthFirstWithoutMnemonics) {
    EXPECT_EQ(m_window.get_main_menu_action("Save As..."), nullptr);
    QMenu* file = m_window.menuBar()->addMenu("File");
    file->addSeparator();
    const QAction* first = file->addMenu("More")->addAction("Save &As...");
    file->addAction("Save As...");
    EXPECT_EQ(m_window.get_main_menu_action("&Save As..."), first);
    for (const char* text : {"More", "save as...", ""}) {
        EXPECT_EQ(m_window.get_main_menu_action(text), nullptr) << text;
    }
}

TEST_F(MainWindow, OpensTheMostSpecificHelpOnF1) {
    struct HELPFUL_TREE : VEXQ_TREE_VIEW {
        using VEXQ_TREE_VIEW::VEXQ_TREE_VIEW;
        bool handle_f1_help() override { return true; }
    };
    auto* panel = new QWidget(&m_window);
    panel->setAccessibleName("Properties");
    const QList<QWidget*> widgets{new QLineEdit(panel), new HELPFUL_TREE(panel), new QLineEdit(&m_window)};
    show_and_activate(m_window);
    for (QWidget* widget : widgets) {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F1);
    }
    QMenu menu("Edit", &m_window);
    QAction* entry = menu.addAction("Undo");
    menu.popup({300, 300});
    QMetaObject::invokeMethod(&m_window, "f1_help");
    menu.setActiveAction(entry);
    QMetaObject::invokeMethod(&m_window, "f1_help");

    EXPECT_EQ(m_modules.take_calls().join('|'), "help Properties|help |help Edit|help Undo");
    EXPECT_EQ(m_modules.last_file(), "libsys_brovel.so");
    EXPECT_EQ(m_modules.load_count(), 1);
}

TEST_F(MdiArea, ClosesTheDocumentOfTheTabEvenWhenTitlesRepeat) {
    VEXQ_MDI_AREA area;
    area.show();
    const QList documents{add_document(area, "Design[*]"), add_document(area, "Notes"), add_document(area, "Notes")};
    documents[0]->setWindowModified(true);
    for (const int tab : {2, 0, 7}) {
        QMetaObject::invokeMethod(&area, "close_tab", Q_ARG(int, tab));
    }
    EXPECT_TRUE(documents[0]->isHidden());
    EXPECT_FALSE(documents[1]->isHidden());
    EXPECT_TRUE(documents[2]->isHidden());
}

TEST_F(MdiArea, SetsToolTipsOnMatchingTabsAndFollowsTheSetting) {
    VEXQ_MDI_AREA area;
    area.show();
    add_document(area, "Design");
    const auto* tabs = area.findChild<QTabBar*>();
    area.update_tab_tooltips();
    area.update_tab_tooltip("Other", "wrong tab", -1);
    area.update_tab_tooltip("Design", " [*] ", -1);
    EXPECT_EQ(tabs->tabToolTip(0), "Design");
    area.update_tab_tooltip("Design[*]", "/work/design[*]", -1);
    EXPECT_EQ(tabs->tabToolTip(0), "/work/design");

    RIZI_REGISTRY_KEY(RIZI_REGISTRY_KEY::GENERAL).setValue("Show_MDI_tabs", false);
    area.set_tabs();
    area.update_tab_tooltips();
    EXPECT_EQ(area.viewMode(), QMdiArea::SubWindowView);
}

TEST_F(MdiArea, HasButtonsForTheWebPages) {
    VEXQ_MDI_AREA area;
    const auto labels = area.findChildren<VEXQ_CLICKABLE_LABEL*>();
    for (VEXQ_CLICKABLE_LABEL* label : labels) {
        QTest::mousePress(label, Qt::LeftButton);
    }
    EXPECT_EQ(m_modules.take_calls().join('|'), "page 5|page 11|page 12");
    EXPECT_EQ(m_modules.load_count(), 0);

    for (const auto& [state, picture] : {std::pair{1, 6}, {2, 8}, {3, 9}, {4, 5}, {5, 7}, {9, 4}, {-1, 4}}) {
        area.redraw_notivo_bitmap(state);
        EXPECT_TRUE(labels[3]->pixmap(Qt::ReturnByValue).toImage() ==
                    vexq_get_pixmap(static_cast<VEXQ_PIXMAP_ENUM>(picture)).toImage())
            << state;
    }
    area.show_notivo_web_bitmap(true, ":icons/vexq_beta.png", 1);
    area.show_notivo_web_bitmap(false, ":icons/vexq_beta.png", 2);
    area.show_notivo_web_bitmap(false, ":icons/vexq_beta.png", 4);
    EXPECT_TRUE(labels[0]->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_FALSE(labels[1]->pixmap(Qt::ReturnByValue).isNull());
}

TEST_F(ToolBar, StartsSmallOnASmallScreenAndRemembersTheChoice) {
    EXPECT_FALSE(VEXQ_TOOL_BAR::get_large_icon_setting());
    EXPECT_TRUE(stored_icon_choice().isValid());

    const auto* bar = new VEXQ_TOOL_BAR(&m_window);
    const int small = bar->iconSize().width();
    VEXQ_TOOL_BAR::set_large_icons(&m_window, true);
    EXPECT_EQ(bar->iconSize().width(), small * 3 / 2);
    EXPECT_EQ(VEXQ_TOOL_BAR().iconSize(), bar->iconSize());
}

// The switch is read once per process.
TEST_F(ToolBar, IsForcedSmallByTheSwitchAndOpensHelp) {
    if (ran_in_fresh_process({.environment = {{"BRENVOX_INI_VARS", "small_icons=on"}}})) {
        return;
    }
    RIZI_REGISTRY_KEY(RIZI_REGISTRY_KEY::TOOLBAR).setValue("Large_icons", true);
    VEXQ_TOOL_BAR bar;
    EXPECT_FALSE(stored_icon_choice().toBool());
    QTest::keyClick(&bar, Qt::Key_F2);
    QTest::keyClick(&bar, Qt::Key_F1);
    EXPECT_EQ(m_modules.take_calls().join('|'), "help Customize");
}
