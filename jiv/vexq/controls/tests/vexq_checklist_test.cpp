#include "jiv/vexq/controls/vexq_checklist.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "jiv/vexq/tests/gui_test.h"

namespace {

// One character for each row that has a mark: "x" checked, "-" partially, "." not.
QString marks_of(const QComboBox& list) {
    QString marks;
    for (int row = 0; row < list.count(); ++row) {
        if (const QVariant state = list.itemData(row, Qt::CheckStateRole); state.isValid()) {
            marks += ".-x"[state.toInt()];
        }
    }
    return marks;
}

class Checklist : public brenvox_testing::GUI_TEST {
protected:
    Checklist() {
        for (const char* text : {"gamma", "alpha", "apple", "beta"}) {
            m_list.addItem(text);
        }
    }

    void click(const char* text) {
        m_list.showPopup();
        const QRect row = m_list.view()->visualRect(m_list.model()->index(m_list.findText(text), 0));
        QTest::mouseClick(m_list.view()->viewport(), Qt::LeftButton, {}, row.center());
        m_list.hidePopup();
    }

    QString state() const { return marks_of(m_list) + ' ' + m_list.currentText(); }

    VEXQ_CHECKLIST m_list{nullptr, true};
};

TEST_F(Checklist, TypedPatternsAndClickedItemsMakeOneSelection) {
    brenvox_testing::show_and_activate(m_list);
    QTest::keyClicks(m_list.lineEdit(), "a* g?mma");
    EXPECT_EQ(state(), ".xxx. a* g?mma");
    m_list.set_text("none [ a*");
    click("beta");
    EXPECT_EQ(state(), "-.xxx [ a* beta none");
    click("alpha");
    EXPECT_EQ(state(), "-..xx [ apple beta none");
}

TEST_F(Checklist, SelectAllRewritesTheFieldOnce) {
    m_list.set_string_separator(",");
    QSignalSpy rewritten(m_list.lineEdit(), &QLineEdit::textChanged);
    m_list.check_all_items();
    EXPECT_EQ(state(), "xxxxx alpha,apple,beta,gamma");
    EXPECT_EQ(rewritten.size(), 1);
    m_list.update_item_check_state("beta", Qt::Unchecked);
    EXPECT_FALSE(m_list.check_all_checkbox_is_checked());
    m_list.update_item_check_state_by_index(0, Qt::Unchecked);
    EXPECT_EQ(state(), "..... ");
}

TEST_F(Checklist, TheFirstEditAfterAToggleIsUndone) {
    m_list.update_item_check_state("beta", Qt::Checked);
    m_list.update_item_check_state_by_index(99, Qt::Checked);
    m_list.setEditText("gamma");
    EXPECT_EQ(state(), "-...x beta");
    m_list.setEditText("gamma");
    EXPECT_EQ(state(), "-x... gamma");
}

TEST_F(Checklist, ACurrentItemDoesNotOverwriteTheTerms) {
    m_list.setCurrentIndex(m_list.findText("alpha"));
    m_list.set_text("beta");
    EXPECT_EQ(state(), "....x beta");
}

TEST_F(Checklist, ItemsAddedTogetherStartCheckedButUncounted) {
    m_list.clear(true);
    m_list.addItems({"one", "two"});
    EXPECT_EQ(state(), ".xx ");

    m_list.clear(false);
    m_list.check_all_items();
    m_list.addItems({"one", "two"});
    EXPECT_EQ(state(), "xx ");
    m_list.set_text("o*");
    EXPECT_EQ(state(), "x. o*");
}

}  // namespace
