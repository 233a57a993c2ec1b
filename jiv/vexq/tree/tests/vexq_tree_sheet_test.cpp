#include "jiv/vexq/tree/vexq_tree_sheet.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItem>
#include <QTest>
#include <QTreeView>

#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/tree/vexq_tree_page.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "trelk/nuk/msg/message/msg_prompt.h"
#include "trelk/nuk/msg/report/msg_report.h"

namespace {

using namespace brenvox_testing;

// Adds a "?" to the log for each question, and gives a set answer.
struct SCRIPTED_USER : MSG_DISPLAY {
    explicit SCRIPTED_USER(QString& log) : log(log) { msg_get_default_report()->set_display(this); }
    ~SCRIPTED_USER() override { msg_get_default_report()->set_display(nullptr); }

    int prompt_display(MSG_PROMPT* /*prompt*/) override {
        log += "? ";
        return answer;
    }

    QString& log;
    MSG_PROMPT::MSG_VALUE answer = MSG_PROMPT::MSG_VALUE_CANCEL;
};

struct LOGGING_PAGE : VEXQ_TREE_PAGE {
    LOGGING_PAGE(int id, QString& log) : VEXQ_TREE_PAGE(id), log(log) {
        get_ui_page_widget()->setWindowTitle(QString("Page %1").arg(id));
    }

    bool accept() override {
        log += QString("accept%1 ").arg(get_id());
        return is_valid;
    }
    void reject() override { log += QString("reject%1 ").arg(get_id()); }
    bool pre_away_from_current_page() override { return is_valid; }

    QString& log;
    bool is_valid = true;
};

struct OPEN_SHEET : VEXQ_TREE_SHEET {
    OPEN_SHEET() : VEXQ_TREE_SHEET("Options", nullptr, {}, true) {}
    using VEXQ_TREE_SHEET::m_applied_ids;
    using VEXQ_TREE_SHEET::m_page_map;
};

class TreeSheet : public GUI_TEST {
protected:
    TreeSheet() {
        for (int id = 0; id < 3; ++id) {
            m_pages.append(new LOGGING_PAGE(id, m_log));
            m_sheet.add_page(m_pages.back(), nullptr, false, VEXQ_ICON_NONE);
        }
    }

    void open_with_buttons() {
        EXPECT_EQ(m_sheet.get_page(1), m_pages[1]);
        show_and_activate(m_sheet);
    }

    QPushButton& button(const char* name) { return *m_sheet.findChild<QPushButton*>(name); }

    QString m_log;
    SCRIPTED_USER m_user{m_log};
    OPEN_SHEET m_sheet;
    QList<LOGGING_PAGE*> m_pages;
};

TEST_F(TreeSheet, ARefusingPageStaysShownUnderMouseAndKeyboard) {
    EXPECT_EQ(m_sheet.apply_button(), nullptr);
    show_and_activate(m_sheet);
    auto* tree = m_sheet.findChild<QTreeView*>("m_tree_view");
    tree->setFocus();
    m_pages[0]->is_valid = false;
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(m_pages[2]->get_item()->index()).center());
    EXPECT_EQ(m_sheet.get_current_page_id(), 0);

    m_pages[0]->is_valid = true;
    QTest::keyClick(tree, Qt::Key_Down);  // from the row of the page shown
    EXPECT_EQ(m_sheet.get_current_page_id(), 1);

    m_pages[1]->is_valid = m_pages[2]->is_valid = false;
    m_sheet.set_current_page(2);
    EXPECT_EQ(m_sheet.get_current_page_id(), 2);
    EXPECT_EQ(tree->currentIndex(), m_pages[2]->get_item()->index());
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(m_sheet.get_current_page_id(), 2);
    EXPECT_TRUE(process_until([&] { return tree->currentIndex() == m_pages[2]->get_item()->index(); }));
}

TEST_F(TreeSheet, TheTreeGoesBackToTheShownPageAfterARefusal) {
    show_and_activate(m_sheet);
    auto* tree = m_sheet.findChild<QTreeView*>("m_tree_view");
    const auto row_of = [&](int page) { return m_pages[page]->get_item()->index(); };
    const auto click_row = [&](int page) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(row_of(page)).center());
    };
    const auto tree_shows = [&](int page) {
        return tree->currentIndex() == row_of(page) &&
               tree->selectionModel()->selectedRows() == QModelIndexList{row_of(page)};
    };
    m_pages[0]->is_valid = false;
    click_row(2);
    EXPECT_EQ(m_sheet.get_current_page_id(), 0);
    EXPECT_TRUE(process_until([&] { return tree_shows(0); }));

    m_pages[0]->is_valid = true;
    click_row(2);
    EXPECT_EQ(m_sheet.get_current_page_id(), 2);
    EXPECT_TRUE(tree_shows(2));

    // A quick second click on the same row reaches the tree as a double click alone, without a press.
    m_pages[2]->is_valid = false;
    click_row(0);
    ASSERT_TRUE(process_until([&] { return tree_shows(2); }));
    m_pages[2]->is_valid = true;
    const QPoint point = tree->visualRect(row_of(0)).center();
    QMouseEvent double_click(QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(tree->viewport(), &double_click);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(m_sheet.get_current_page_id(), 0);
    EXPECT_TRUE(process_until([&] { return tree_shows(0); }));
}

// Counts how often it was asked whether it may be left.
struct ASKED_PAGE : LOGGING_PAGE {
    using LOGGING_PAGE::LOGGING_PAGE;
    bool pre_away_from_current_page() override {
        ++asked;
        return is_valid;
    }
    int asked = 0;
};

// The same with the pointer of an X server, whose press and release reach the tree apart.
class TreeSheetOnScreen : public X_GUI_TEST {
protected:
    TreeSheetOnScreen() {
        for (int id = 0; id < 3; ++id) {
            m_pages.append(new ASKED_PAGE(id, m_log));
            m_sheet.add_page(m_pages.back(), nullptr, false, VEXQ_ICON_NONE);
        }
        show_and_activate(m_sheet);
    }

    QString m_log;
    OPEN_SHEET m_sheet;
    QList<ASKED_PAGE*> m_pages;
};

TEST_F(TreeSheetOnScreen, TheTreeGoesBackToTheShownPageAfterARefusal) {
    auto* tree = m_sheet.findChild<QTreeView*>("m_tree_view");
    const auto row_of = [&](int page) { return m_pages[page]->get_item()->index(); };
    const auto click_row = [&](int page) {
        const QPoint point = tree->viewport()->mapToGlobal(tree->visualRect(row_of(page)).center());
        m_x.click(point.x(), point.y());
    };
    const auto tree_shows = [&](int page) {
        return tree->currentIndex() == row_of(page) &&
               tree->selectionModel()->selectedRows() == QModelIndexList{row_of(page)} &&
               QApplication::mouseButtons() == Qt::NoButton;
    };
    m_pages[0]->is_valid = false;
    click_row(2);
    ASSERT_TRUE(process_until([&] { return m_pages[0]->asked > 0 && tree_shows(0); }));
    EXPECT_EQ(m_sheet.get_current_page_id(), 0);

    m_pages[0]->is_valid = true;
    click_row(2);
    ASSERT_TRUE(process_until([&] { return m_sheet.get_current_page_id() == 2; }));
    EXPECT_TRUE(tree_shows(2));
}

// OK clicked on one page shows another that refuses to accept: the tree marks that one, so that a click on the first
// goes back there.
TEST_F(TreeSheetOnScreen, AfterARefusedOkTheTreeMarksThePageShown) {
    auto* tree = m_sheet.findChild<QTreeView*>("m_tree_view");
    const auto row_of = [&](int page) { return m_pages[page]->get_item()->index(); };
    const auto tree_shows = [&](int page) {
        return m_sheet.get_current_page_id() == page && tree->currentIndex() == row_of(page) &&
               tree->selectionModel()->selectedRows() == QModelIndexList{row_of(page)};
    };
    m_sheet.get_page(0);  // which adds the buttons
    auto* ok = m_sheet.findChild<QPushButton*>("ok");
    ASSERT_NE(ok, nullptr);
    m_pages[2]->changed();
    m_pages[2]->is_valid = false;
    m_input.run(*ok, {brenvox_testing::click_at(middle())});
    ASSERT_TRUE(process_until([&] { return m_log.contains("accept2"); }));
    EXPECT_TRUE(tree_shows(2));

    m_pages[2]->is_valid = true;
    m_input.run(*tree->viewport(),
                {brenvox_testing::click_at([&](QWidget&) { return tree->visualRect(row_of(0)).center(); })});
    EXPECT_TRUE(process_until([&] { return tree_shows(0); }));
}

TEST_F(TreeSheet, OkAcceptsChangedPagesAndStopsAtOneThatRefuses) {
    open_with_buttons();
    m_pages[0]->changed();
    m_pages[2]->changed();
    m_pages[2]->is_valid = false;
    button("ok").click();
    EXPECT_EQ(m_log, "accept0 accept2 ");
    EXPECT_TRUE(m_sheet.isVisible());
    EXPECT_EQ(m_sheet.get_current_page_id(), 2);
    EXPECT_TRUE(m_sheet.m_applied_ids.isEmpty());

    m_pages[2]->is_valid = true;
    button("ok").click();
    EXPECT_EQ(m_sheet.result(), QDialog::Accepted);
    EXPECT_EQ(m_sheet.m_applied_ids, (QList<int>{0, 2}));
}

TEST_F(TreeSheet, AfterApplyThereIsNothingLeftToAskAbout) {
    open_with_buttons();
    EXPECT_FALSE(button("apply").isEnabled());
    m_pages[1]->changed();
    button("apply").click();
    EXPECT_EQ(m_sheet.m_applied_ids, QList<int>{1});
    EXPECT_EQ(button("cancel").text(), "Close");
    button("cancel").click();
    EXPECT_EQ(m_log, "");
    EXPECT_FALSE(m_sheet.isVisible());
}

class TreeSheetQuestion : public TreeSheet,
                          public testing::WithParamInterface<std::tuple<Qt::Key, MSG_PROMPT::MSG_VALUE>> {};

TEST_P(TreeSheetQuestion, IsAskedOnceAndObeyed) {
    const std::map<int, QString> expected = {{MSG_PROMPT::MSG_VALUE_CANCEL, "? "},
                                             {MSG_PROMPT::MSG_VALUE_YES, "? accept0 "},
                                             {MSG_PROMPT::MSG_VALUE_NO, "? reject0 "}};
    const auto [key, answer] = GetParam();
    auto* field = new QLineEdit(m_pages[0]->get_ui_page_widget());
    open_with_buttons();
    m_pages[0]->changed();
    field->setFocus();
    ASSERT_TRUE(process_until([&] { return field->hasFocus(); }));
    m_user.answer = answer;
    QTest::keyClick(field, key);
    EXPECT_EQ(m_log, expected.at(answer));
    EXPECT_EQ(m_sheet.isVisible(), answer == MSG_PROMPT::MSG_VALUE_CANCEL);
}

INSTANTIATE_TEST_SUITE_P(EnterOrEscapeInAField, TreeSheetQuestion,
                         testing::Combine(testing::Values(Qt::Key_Return, Qt::Key_Escape),
                                          testing::Values(MSG_PROMPT::MSG_VALUE_CANCEL, MSG_PROMPT::MSG_VALUE_YES,
                                                          MSG_PROMPT::MSG_VALUE_NO)));

TEST_F(TreeSheet, LoadsPagesFromLibrariesAndSkipsThoseItCannotMake) {
    const auto is_loaded = [] { return read_file("/proc/self/maps").find("vexq_test_pages") != std::string::npos; };
    VEXQ_PAGE_INFO child{.id = 2, .children = {}};
    VEXQ_PAGE_INFO orphan{.id = 3, .children = {}};
    VEXQ_PAGE_INFO parent{.id = 1, .children = {&child}};
    QList<VEXQ_PAGE_INFO*> infos{&parent};
    std::vector<VEXQ_PAGE_INFO> failing(4, {.children = {&orphan}});
    for (VEXQ_PAGE_INFO& info : failing) {
        info.id = 10 + infos.size();
        infos.append(&info);
    }
    {
        OPEN_SHEET sheet;
        const VEXQ_PAGE_DYN working{"vexq_test_pages", "create_page"};
        sheet.m_page_map = {{1, working},
                            {2, working},
                            {3, working},
                            {11, {"no_such_library", "create_page"}},
                            {12, {"vexq_test_pages", "no_such_function"}},
                            {13, {"vexq_test_pages", "create_nothing"}}};
        sheet.add_pages(&infos, nullptr);
        ASSERT_EQ(sheet.findChildren<VEXQ_TREE_PAGE*>().size(), 2);
        EXPECT_EQ(sheet.get_page(2)->get_item()->parent(), sheet.get_page(1)->get_item());
        EXPECT_EQ(sheet.get_page(2)->get_ui_page_title(), "Loaded");
        EXPECT_TRUE(is_loaded());
    }
    EXPECT_FALSE(is_loaded());
}

TEST_F(TreeSheet, NullArgumentsAreInternalErrors) {
    QList<VEXQ_PAGE_INFO*> infos{nullptr};
    EXPECT_INTERNAL_ERROR(m_sheet.add_page(nullptr, nullptr, false, VEXQ_ICON_NONE), "no page to add");
    EXPECT_INTERNAL_ERROR(m_sheet.add_pages(nullptr, nullptr), "no list parameter");
    EXPECT_INTERNAL_ERROR(m_sheet.add_pages(&infos, nullptr), "no info parameter");
}

}  // namespace
