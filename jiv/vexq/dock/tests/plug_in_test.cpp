#include <gmock/gmock.h>

#include <QSignalSpy>
#include <QToolButton>

#include "jiv/vexq/dock/vexq_dock_mgr.h"
#include "jiv/vexq/dock/vexq_dockable_options.h"
#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/tests/stand_in_modules.h"
#include "jiv/vexq/tree/vexq_tree_page.h"
#include "jiv/vexq/window/vexq_main_window.h"
#include "trelk/nuk/msg/message/msg_prompt.h"
#include "trelk/nuk/msg/report/msg_scoped_report.h"

using namespace brenvox_testing;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class DockMgr : public GUI_TEST, private MSG_DISPLAY {
protected:
    int prompt_display(MSG_PROMPT* prompt) override {
        m_prompts.push_back(prompt->get_msg_text());
        return MSG_PROMPT::MSG_VALUE_OK;
    }

    VEXQ_DOCK_WIDGET* create(const std::string& factory, const std::string& rest = "") {
        const std::string call = "<dll_name>jiv_vexq</dll_name><access_function>" + factory + "</access_function>";
        return m_manager.create_dock_widget("<dock>" + call + rest + "</dock>", &m_window);
    }

    std::vector<std::string> m_prompts;
    MSG_SCOPED_REPORT m_report{this};
    VEXQ_MAIN_WINDOW m_window;
    VEXQ_DOCK_MGR& m_manager = *m_window.get_dock_mgr();
};

using Options = GUI_TEST;

}  // namespace

TEST_F(DockMgr, CallsTheFactoryOfAnId) {
    const STAND_IN_MODULES modules;
    EXPECT_EQ(m_manager.create_dock_widget(VEXQ_DALVEK_DOCK, VEXQ_DOCK_FROM_ENUM{4}, &m_window)->windowTitle(),
              "From 4");

    const VEXQ_DOCK_WIDGET* dock = m_manager.create_dock_widget(VEXQ_HIERARCHY_DOCK, nullptr);
    EXPECT_EQ(modules.last_file(), "libprj_pirola.so");
    ASSERT_NE(dock->get_parent(), nullptr);
    delete dock->get_parent();

    EXPECT_EQ(m_manager.create_dock_widget(VEXQ_FILES_DOCK, nullptr), nullptr);
    EXPECT_EQ(modules.load_count(), 2);
    EXPECT_EQ(QApplication::topLevelWidgets(), QWidgetList{&m_window});
    EXPECT_THAT(m_prompts, ElementsAre(HasSubstr("\"prj_pirola\". prj_pirola_files_create_dock_widget")));
}

TEST_F(DockMgr, TellsOfAMissingLibraryButNotOfOtherFailures) {
    EXPECT_EQ(m_manager.create_dock_widget(VEXQ_DOCK_ENUM{17}, &m_window), nullptr);
    EXPECT_EQ(m_manager.create_dock_widget("<dock><dll_name/></dock>", &m_window), nullptr);
    EXPECT_EQ(create("jiv_vexq_test_create_dock_widget2", "<unclosed>"), nullptr);
    EXPECT_EQ(create("no_such_function"), nullptr);
    EXPECT_THAT(m_prompts, testing::IsEmpty());

    EXPECT_EQ(m_manager.create_dock_widget(VEXQ_OMBRIK_DOCK, &m_window), nullptr);
    EXPECT_EQ(create("jiv_vexq_test_create_dock_widget1"), nullptr);
    EXPECT_THAT(m_prompts, ElementsAre(HasSubstr("ace_ombrik"), HasSubstr("can't load library \"jiv_vexq\"")));
}

TEST_F(DockMgr, AppliesADescription) {
    const std::pair<std::string, int> cases[] = {
        {"<f>DockWidgetClosable</f><f/><f>Odd</f><f>DockWidgetFloatable</f>", 5},
        {"<f>NoDockWidgetFeatures</f>", 0},
        {"<f>Odd</f>", 7}};
    for (const auto& [names, features] : cases) {
        const VEXQ_DOCK_WIDGET* dock =
            create("jiv_vexq_test_create_dock_widget2",
                   "<setWindowTitle>Maße &amp; Co</setWindowTitle><setFeatures>" + names + "</setFeatures>");
        ASSERT_NE(dock, nullptr);
        EXPECT_EQ(dock->windowTitle(), "Maße & Co");
        EXPECT_EQ(static_cast<int>(dock->features()), features) << names;
    }
}

TEST_F(Options, BuildsSectionsDepthFirstAndAppliesChangesAtOnce) {
    VEXQ_PAGE_INFO leaf{nullptr, 1, {}, {}};
    VEXQ_PAGE_INFO pageless{nullptr, 2, {}, {&leaf}};
    VEXQ_PAGE_INFO unmapped{nullptr, 3, {}, {&leaf}};
    VEXQ_PAGE_INFO top{nullptr, 4, {}, {&pageless, &unmapped}};
    const QList pages{&top};
    const QMap<int, VEXQ_PAGE_DYN> map{
        {1, {"Leaf", "create_page"}}, {2, {"None", "create_no_page"}}, {4, {"Top", "create_page"}}};
    EXPECT_EQ(VEXQ_OPTIONS_WIDGET(&pages, &map).findChild<QToolButton*>(), nullptr) << "without the module";

    const STAND_IN_MODULES modules;
    {
        const VEXQ_OPTIONS_DOCK_WIDGET dock(nullptr, &pages, &map);
        const auto headers = dock.findChild<VEXQ_OPTIONS_WIDGET*>()->findChildren<QToolButton*>();
        const auto frames = dock.findChildren<VEXQ_TREE_PAGE*>();
        ASSERT_EQ(headers.size(), 2);
        EXPECT_TRUE(!frames[0]->isHidden() && frames[1]->isHidden());
        headers[1]->click();
        EXPECT_TRUE(frames[0]->isHidden() && !frames[1]->isHidden() && headers[1]->arrowType() == Qt::DownArrow);

        const QSignalSpy changed(&dock, &VEXQ_OPTIONS_DOCK_WIDGET::options_changed);
        frames[1]->changed();
        EXPECT_EQ(modules.take_calls().join('|'), "accept Leaf");
        EXPECT_EQ(changed.count(), 1);
    }
    EXPECT_EQ(modules.load_count(), 0);
}
