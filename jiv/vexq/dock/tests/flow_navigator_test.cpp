#include <QAction>
#include <QSignalSpy>
#include <QToolButton>

#include "jiv/vexq/controls/vexq_vertical_label.h"
#include "jiv/vexq/dock/vexq_flow_navigator.h"
#include "jiv/vexq/dock/vexq_flow_navigator_dock_widget.h"
#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/tree/vexq_tree_model.h"
#include "jiv/vexq/window/vexq_main_window.h"

using namespace brenvox_testing;
using FlowNavigator = GUI_TEST;
using FlowNavigatorOnScreen = X_GUI_TEST;

namespace {

void toggle_collapsed(VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET& dock) {
    QMetaObject::invokeMethod(&dock, "collapse_clicked");
}

}  // namespace

TEST_F(FlowNavigator, FollowsItsActions) {
    VEXQ_FLOW_NAVIGATOR navigator;
    auto action = std::make_unique<QAction>("&Place && Route");
    const QSignalSpy triggered(action.get(), &QAction::triggered);
    QStandardItem* section = navigator.append_section("Compile");
    const QStandardItem* item = navigator.append_action(action.get(), section);
    navigator.append_action(new QAction("Dies with the view", &navigator));
    EXPECT_EQ(item->text(), "Place & Route");

    Q_EMIT navigator.clicked(section->index());
    Q_EMIT navigator.clicked(item->index());
    action->setEnabled(false);
    Q_EMIT navigator.clicked(item->index());
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(item->isEnabled());

    for (const bool visible : {false, true}) {
        action->setVisible(visible);
        EXPECT_EQ(navigator.isRowHidden(0, section->index()), !visible);
    }
    action.reset();
    EXPECT_TRUE(navigator.isRowHidden(0, section->index()));
}

TEST_F(FlowNavigator, RemembersBeingCollapsedAndDeletesAPoppedOutList) {
    QPointer<QWidget> list;
    {
        VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET dock;
        toggle_collapsed(dock);
        QMetaObject::invokeMethod(&dock, "show_clicked");
        list = dock.get_flow_navigator();
        EXPECT_TRUE(list->isWindow());
    }
    EXPECT_EQ(list, nullptr);

    VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET dock;
    EXPECT_LT(dock.maximumWidth(), 100);
    toggle_collapsed(dock);
    EXPECT_EQ(dock.widget(), dock.get_flow_navigator());
    EXPECT_EQ(VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET().windowTitle(), "Flow Navigator");
}

TEST_F(FlowNavigatorOnScreen, PopsOutOfTheStripUntilItIsLeftOrUsed) {
    VEXQ_MAIN_WINDOW window;
    window.setCentralWidget(new QWidget);
    window.setGeometry(300, 200, 700, 500);
    auto* dock = new VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET(&window);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    VEXQ_FLOW_NAVIGATOR* list = dock->get_flow_navigator();
    QAction action("Start");
    const QSignalSpy triggered(&action, &QAction::triggered);
    list->append_action(&action);
    toggle_collapsed(*dock);
    show_and_activate(window);

    const std::function<void()> endings[] = {
        [&] { m_x.click(list->x() + 40, list->y() + 10); },
        [&] {
            m_x.xdotool({"mousemove", "1400", "900"});
        },
        [&] { click(*dock->widget()); },
    };
    for (const auto& end : endings) {
        click(*dock->widget());
        ASSERT_TRUE(process_until([&] { return list->isVisible() && QApplication::mouseButtons() == Qt::NoButton; }));
        EXPECT_EQ(list->pos(), dock->widget()->mapToGlobal({dock->widget()->width(), 0}));
        end();
        ASSERT_TRUE(process_until([&] { return list->parent() == dock; })) << "ending " << &end - endings;
    }
    EXPECT_EQ(triggered.count(), 1);
}
