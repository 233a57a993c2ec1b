#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <functional>
#include <memory>
#include <vector>

#include "jiv/vexq/dock/vexq_dock_widget.h"
#include "jiv/vexq/dock/vexq_dock_widget_button.h"
#include "jiv/vexq/dock/vexq_dock_widget_titlebar.h"
#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/tests/stand_in_modules.h"
#include "jiv/vexq/tree/vexq_tree_view.h"
#include "jiv/vexq/window/vexq_main_window.h"
#include "testing/internal_error.h"
#include "testing/real_input.h"

using namespace brenvox_testing;

namespace {

struct WINDOW : VEXQ_MAIN_WINDOW {
    WINDOW() {
        setCentralWidget(new QWidget);
        setGeometry(500, 300, 700, 500);
    }

    VEXQ_DOCK_WIDGET* add_dock(Qt::DockWidgetArea area) {
        auto* dock = new VEXQ_DOCK_WIDGET("Files", this);
        dock->setWidget(new QLineEdit);
        addDockWidget(area, dock);
        return dock;
    }

    VEXQ_DOCK_WIDGET_BUTTON_BAR& bar(Qt::ToolBarArea area) const { return *get_dock_bar_of_area()[area]; }
};

QWidget& part(const QWidget* dock, const char* name) {
    return *dock->findChild<QWidget*>(name);
}

class Dock : public GUI_TEST {
protected:
    Dock() { m_window.show(); }

    STAND_IN_MODULES m_modules;
    WINDOW m_window;
    VEXQ_DOCK_WIDGET* m_dock = m_window.add_dock(Qt::LeftDockWidgetArea);
};

class DockOnScreen : public X_GUI_TEST, public QObject {
protected:
    DockOnScreen() : X_GUI_TEST(APPLICATION::FRAMEWORK) { show_and_activate(m_window); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            ++m_presses;
            m_window.hide_unpinned_widgets(static_cast<QMouseEvent*>(event));
        }
        return false;
    }

    // Waits until the layout has placed the widget, and then for the effect of the click.
    [[nodiscard]] bool click_until(const QWidget& widget, const std::function<bool()>& effect) {
        QApplication::processEvents();
        click(widget);
        return process_until(effect);
    }

    STAND_IN_MODULES m_modules;
    WINDOW m_window;
    VEXQ_DOCK_WIDGET* m_dock = m_window.add_dock(Qt::LeftDockWidgetArea);
    int m_presses = 0;
};

}  // namespace

TEST_F(Dock, ShowsOneAutoHiddenDockOfAnEdgeAtATime) {
    VEXQ_DOCK_WIDGET* other = m_window.add_dock(Qt::LeftDockWidgetArea);
    for (VEXQ_DOCK_WIDGET* dock : {m_dock, other}) {
        dock->click_titlebar_button(VEXQ_TITLEBAR_AUTO_HIDE_BUTTON);
        EXPECT_TRUE(dock->is_minimized() && dock->isHidden());
        dock->get_button()->click();
    }
    EXPECT_TRUE(m_dock->isHidden() && !m_dock->get_button()->isChecked() && other->isVisible());
    EXPECT_GT(other->get_button()->sizeHint().height(), other->get_button()->sizeHint().width());

    const QToolBar& bar = m_window.bar(Qt::LeftToolBarArea);
    other->open_widget();
    EXPECT_EQ(bar.actions().size(), 2);
    other->click_titlebar_button(VEXQ_TITLEBAR_AUTO_HIDE_BUTTON);
    EXPECT_TRUE(other->is_pinned() && other->get_button()->parent() == nullptr && bar.isVisible());
    delete m_dock;
    EXPECT_TRUE(bar.actions().isEmpty() && bar.isHidden());
}

TEST_F(Dock, MovesItsButtonWithItAndComesBackPinnedAfterClosing) {
    m_dock->click_titlebar_button(VEXQ_TITLEBAR_AUTO_HIDE_BUTTON);
    m_window.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    m_dock->add_button();
    EXPECT_TRUE(m_window.bar(Qt::LeftToolBarArea).isHidden());
    EXPECT_TRUE(process_until([&] { return m_dock->get_button()->isVisible(); }));

    m_dock->close_widget();
    EXPECT_TRUE(m_dock->is_closed() && !m_dock->is_pinned());
    const QSignalSpy shown(m_dock, &VEXQ_DOCK_WIDGET::dock_widget_active_state_changed);
    m_dock->open_widget();
    EXPECT_TRUE(m_dock->is_pinned() && m_dock->get_visibility() == VEXQ_DOCK_WIDGET_OPEN && shown.count() == 1);
    EXPECT_TRUE(m_window.bar(Qt::RightToolBarArea).isHidden());
}

TEST_F(Dock, HasNoAutoHideOutsideAMainWindow) {
    QWidget parent;
    VEXQ_DOCK_WIDGET dock(&parent);
    EXPECT_TRUE(part(&dock, "m_pin_button").isHidden());
    dock.click_titlebar_button(VEXQ_TITLEBAR_AUTO_HIDE_BUTTON);
    QMetaObject::invokeMethod(&dock, "delay_tick");
    dock.click_titlebar_button(VEXQ_TITLEBAR_AUTO_HIDE_BUTTON);
    QMetaObject::invokeMethod(dock.titleBarWidget(), "menu_button_pressed");
    EXPECT_EQ(dock.get_button(), nullptr);
    EXPECT_INTERNAL_ERROR(VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET().toggle_pin(true), "Dock widget parent is not set up yet");
}

TEST_F(Dock, TurnsItsTitleBarAtTheBottomButNotWhileFloating) {
    auto* extra = new QPushButton;
    m_dock->add_titlebar_widget(extra);
    m_window.addDockWidget(Qt::BottomDockWidgetArea, m_dock);
    for (const bool floating : {false, true, false}) {
        m_dock->setFloating(floating);
        EXPECT_EQ(m_dock->is_detached(), floating);
        EXPECT_EQ(m_dock->get_area(), Qt::BottomDockWidgetArea);
        EXPECT_EQ(extra->parentWidget(), &part(m_dock, floating ? "m_frame" : "m_frame_v"));
        EXPECT_EQ(part(m_dock, "m_frame_v").isHidden(), floating);
        EXPECT_EQ(part(m_dock, "m_pin_button").isHidden(), floating);
    }
}

TEST_F(Dock, AnswersPressesOnTheCellsOfItsTitleBar) {
    auto* bar = qobject_cast<VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET*>(m_dock->titleBarWidget());
    EXPECT_EQ(bar->get_icon_position(VEXQ_TITLEBAR_AUTO_HIDE_BUTTON, {0, 0, 200, 20}), QPoint(155, 5));
    m_dock->set_close_button_visibility(false);
    m_dock->set_detach_button_visibility(false);
    EXPECT_EQ(bar->get_icon_position(VEXQ_TITLEBAR_AUTO_HIDE_BUTTON, {0, 0, 200, 20}), QPoint(183, 5));
    QTest::mousePress(bar, Qt::LeftButton, {}, {bar->width() - 10, bar->height() / 2});
    EXPECT_TRUE(m_dock->is_minimized());

    m_dock->set_close_button_visibility(true);
    m_dock->open_widget();  // a hidden title bar answers nothing
    m_window.addDockWidget(Qt::BottomDockWidgetArea, m_dock);
    QTest::mousePress(bar, Qt::LeftButton, {}, {bar->width() / 2, 10});
    EXPECT_TRUE(m_dock->is_closed());
}

TEST_F(Dock, TakesASizeAndGetsItsLimitsBackAfterTwoCalls) {
    m_dock->show();
    const std::pair limits{m_dock->minimumSize(), m_dock->maximumSize()};
    m_dock->set_size(400, -1);
    m_dock->set_size(300, -1);
    ASSERT_TRUE(process_until([&] { return std::pair{m_dock->minimumSize(), m_dock->maximumSize()} == limits; }));
    EXPECT_EQ(m_dock->width(), 300);
}

TEST_F(Dock, RevealsAFilterLine) {
    const QSignalSpy filter(m_dock, &VEXQ_DOCK_WIDGET::filter_option_changed);
    m_dock->initialize_with_search_widget(new VEXQ_TREE_VIEW, true);
    auto* line = m_dock->widget()->findChild<QLineEdit*>();
    EXPECT_TRUE(line->isHidden());
    QTest::mouseClick(&part(m_dock, "m_search_button"), Qt::LeftButton);
    EXPECT_FALSE(line->isHidden());
    line->setText("top");
    line->actions().last()->trigger();
    EXPECT_EQ(filter, (QList<QVariantList>{{"top"}, {""}}));
}

TEST_F(Dock, HooksItsFirstHelpButton) {
    m_window.setAccessibleName(" in Main");
    auto* contents = new QWidget;
    const QList buttons{new QPushButton("More", contents), new QPushButton("Help", contents)};
    buttons[0]->setObjectName("btn_help");
    m_dock->setWidget(contents);
    m_dock->show();
    contents->ensurePolished();
    buttons[0]->click();
    buttons[1]->click();
    EXPECT_EQ(m_modules.take_calls().join('|'), "help Files in Main");
}

TEST_F(DockOnScreen, LivesThroughUnpinningFloatingAndClosing) {
    ASSERT_TRUE(click_until(part(m_dock, "m_pin_button"), [&] { return m_dock->is_minimized(); }));
    ASSERT_TRUE(process_until([&] { return m_dock->get_button()->isVisible(); }));
    ASSERT_TRUE(click_until(*m_dock->get_button(), [&] { return m_dock->isVisible(); }));

    qApp->installEventFilter(this);
    ASSERT_TRUE(click_until(*m_dock->widget(), [&] { return m_presses > 0; }));
    EXPECT_TRUE(m_dock->isVisible());
    m_x.xdotool({"key", "F1"});
    EXPECT_TRUE(process_until([&] { return m_modules.take_calls() == QStringList{"help Files"}; }));
    ASSERT_TRUE(click_until(*m_window.centralWidget(), [&] { return m_dock->isHidden(); }));
    ASSERT_TRUE(click_until(*m_dock->get_button(), [&] { return m_dock->isVisible(); }));

    ASSERT_TRUE(click_until(part(m_dock, "m_close_button"), [&] { return m_dock->is_closed(); }));
    m_dock->open_widget();
    ASSERT_TRUE(click_until(part(m_dock, "m_detach_button"), [&] { return m_dock->is_detached(); }));
    EXPECT_TRUE(m_dock->isFloating() && m_window.bar(Qt::LeftToolBarArea).isHidden());
}

TEST_F(DockOnScreen, LeavesNoToolTipBehindWhenItsPushpinHidesIt) {
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(click_until(part(m_dock, "m_pin_button"), [&] { return m_dock->is_minimized(); }));
        ASSERT_TRUE(process_until([&] { return m_dock->get_button()->isVisible(); }));
        EXPECT_FALSE(QToolTip::isVisible()) << qPrintable(QToolTip::text()) << " in round " << round;
        ASSERT_TRUE(click_until(*m_dock->get_button(), [&] { return m_dock->isVisible(); }));
        ASSERT_TRUE(click_until(part(m_dock, "m_pin_button"), [&] { return m_dock->is_pinned(); }));
    }
}

TEST_F(DockOnScreen, StaysFloatingWhenDraggedOutByItsTitle) {
    const QPoint title = m_dock->mapToGlobal({40, 10});
    m_x.xdotool({"mousemove", std::to_string(title.x()), std::to_string(title.y()), "mousedown", "1"});
    ASSERT_TRUE(process_until([&] {
        m_x.xdotool({"mousemove_relative", "--", "-20", "-10"});
        return m_dock->isFloating() && m_dock->x() < 250;
    }));
    m_x.xdotool({"mouseup", "1"});
    ASSERT_TRUE(process_until([] { return QApplication::mouseButtons() == Qt::NoButton; }));
    EXPECT_TRUE(m_dock->is_detached() && m_dock->isFloating() && m_dock->isVisible());
}

// Keys and clicks in a dock's contents reach them as in a plain dock widget of a plain main window: what the dock and
// its window watch for themselves (presses, F1, an unpinned dock's leaving) takes nothing from a tree or a field in it.
TEST_F(DockOnScreen, ItsContentsTakeInputAsInAPlainDockWidget) {
    QStandardItemModel model;
    for (int row = 0; row < 12; ++row) {
        auto* item = new QStandardItem(QString("item %1").arg(row));
        item->appendRow(new QStandardItem(QString("child of %1").arg(row)));
        model.appendRow(item);
    }
    QMainWindow plain_window;
    plain_window.setCentralWidget(new QWidget);
    plain_window.setGeometry(m_window.geometry());
    auto* plain_dock = new QDockWidget("Files", &plain_window);
    plain_window.addDockWidget(Qt::LeftDockWidgetArea, plain_dock);

    struct CONTENTS {
        const char* name;
        std::function<QWidget*()> make;
        std::vector<INPUT_STEP> steps;
    };
    const auto view = [&] {
        auto* tree = new QTreeView;
        tree->setModel(&model);
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return tree;
    };
    const POINT_IN third_row = [](QWidget& widget) {
        auto& tree = static_cast<QTreeView&>(widget);
        return tree.viewport()->mapTo(&tree, tree.visualRect(tree.model()->index(2, 0)).center());
    };
    const CONTENTS contents[] = {
        {
            "a tree",
            view,
            {click_at(third_row), press_keys({"Down", "shift+Down", "shift+Down", "Right", "Down", "ctrl+space"})},
        },
        {
            "a tree, double-clicked and scrolled",
            view,
            {double_click_at(third_row), turn_wheel(middle(), -3), press_keys({"shift+End", "shift+Home", "Left"})},
        },
        {"a field",
         [] { return new QLineEdit; },
         {click_at(middle()), type_text("in a dock"), press_keys({"Home", "ctrl+Right", "shift+End", "BackSpace"}),
          type_text("docked")}},
    };
    for (const CONTENTS& test : contents) {
        QWidget* ours = test.make();
        QWidget* theirs = test.make();
        m_dock->setWidget(ours);
        plain_dock->setWidget(theirs);
        const auto [our_state, their_state] = m_input.side_by_side(*ours, *theirs, test.steps);
        EXPECT_EQ(our_state, their_state) << test.name;
        const std::unique_ptr<QWidget> untouched(test.make());
        EXPECT_NE(our_state, state_of(*untouched)) << test.name << ": the input changed nothing";
        delete ours;
        delete theirs;
    }
}
