#include "jiv/vexq/controls/vexq_checklist.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

// The same list on a private X server, driven by the pointer and the keyboard.
class ChecklistOnScreen : public brenvox_testing::X_GUI_TEST {
protected:
    ChecklistOnScreen() {
        for (const char* text : {"gamma", "alpha", "apple", "beta"}) {
            m_list.addItem(text);
        }
        m_list.resize(300, m_list.sizeHint().height());
        brenvox_testing::show_and_activate(m_list);
    }

    void type(const char* keys) const { m_x.xdotool({"type", "--delay", "20", keys}); }
    void key(const char* keys) const { m_x.xdotool({"key", keys}); }

    // Clicks an item in the open popup and waits for its mark to change.
    [[nodiscard]] bool click_item(const char* text) const {
        const QModelIndex index = m_list.model()->index(m_list.findText(text), 0);
        const Qt::CheckState before = m_list.model()->data(index, Qt::CheckStateRole).value<Qt::CheckState>();
        const QPoint point = m_list.view()->viewport()->mapToGlobal(m_list.view()->visualRect(index).center());
        m_x.click(point.x(), point.y());
        return brenvox_testing::process_until(
            [&] { return m_list.model()->data(index, Qt::CheckStateRole).value<Qt::CheckState>() != before; });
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

// A name checked by hand stays that name when the user types beside it, brackets and blanks in it too; a typed part
// is a pattern. An emptied field leaves no empty term behind.
TEST_F(Checklist, NamesCheckedByHandStayNamesWhileTheUserTypes) {
    struct CASE {
        const char* clicked;
        const char* typed;  // at the end of the field, which keeps what was typed
        const char* state;  // of clk, data1, data[0], data[1], hay stack, stack
    };
    const CASE cases[] = {
        {"data[1]", " clk", "x..x.. data[1] clk"},
        {"hay stack", " clk", "x...x. hay stack clk"},
        {"data[1]", " data[01]", ".x.x.. data[1] data[01]"},
        {"stack", " hay*", "....xx stack hay*"},
    };
    for (const CASE& each : cases) {
        VEXQ_CHECKLIST list;
        list.addItem("clk");
        for (const char* text : {"data1", "data[0]", "data[1]", "hay stack", "stack"}) {
            list.addItem(text);
        }
        brenvox_testing::show_and_activate(list);
        list.showPopup();
        const QRect row = list.view()->visualRect(list.model()->index(list.findText(each.clicked), 0));
        QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, row.center());
        list.hidePopup();
        EXPECT_EQ(list.currentText(), each.clicked);
        QTest::keyClick(list.lineEdit(), Qt::Key_End);
        QTest::keyClicks(list.lineEdit(), each.typed);
        EXPECT_EQ(marks_of(list) + ' ' + list.currentText(), each.state) << each.clicked << each.typed;
    }

    QTest::keyClicks(m_list.lineEdit(), "x");
    QTest::keyClick(m_list.lineEdit(), Qt::Key_Backspace);
    click("beta");
    EXPECT_EQ(state(), "-...x beta");
    m_list.set_text("a*  g*");
    click("beta");
    EXPECT_EQ(state(), "xxxxx a* beta g*");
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

// Whatever writes the field other than the user's typing and set_text is undone: the combo box's write of a clicked
// item, of its current row, and a program's setEditText.
TEST_F(Checklist, OnlyTypedAndSetTextsSelect) {
    QTest::keyClicks(m_list.lineEdit(), "a*");
    m_list.update_item_check_state("beta", Qt::Checked);
    m_list.setEditText("beta");  // as a combo box writes the item that was clicked
    EXPECT_EQ(state(), "-.xxx a* beta");
    m_list.setEditText("gamma");
    EXPECT_EQ(state(), "-.xxx a* beta");
    m_list.setCurrentIndex(m_list.findText("gamma"));
    EXPECT_EQ(state(), "-.xxx a* beta");

    QTest::keyClick(m_list.lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(m_list.lineEdit(), "gamma");
    EXPECT_EQ(state(), "-x... gamma");
    QTest::keyClick(m_list.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(state(), "-.... gamm");
    QTest::keyClick(m_list.lineEdit(), Qt::Key_Z, Qt::ControlModifier);  // undo is typing too
    EXPECT_EQ(state(), "-x... gamma");

    m_list.update_item_check_state_by_index(99, Qt::Checked);
    m_list.set_text("");
    EXPECT_EQ(state(), "-.... ");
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

TEST_F(ChecklistOnScreen, TheEditAfterAClickInThePopupIsTheUsers) {
    using brenvox_testing::process_until;
    struct EDIT {
        std::vector<const char*> keys;
        int edits;  // that the keys make
        const char* state;
    };
    const EDIT edits[] = {
        {{"ctrl+a", "g", "a", "m", "m", "a"}, 5, "-x... gamma"},
        {{"Home", "shift+Right", "shift+Right", "shift+Right", "Delete"}, 1, "-...x beta"},  // leaves the item's text
    };
    click(*m_list.lineEdit());
    for (const EDIT& edit : edits) {
        key("ctrl+a");
        type("a*");
        ASSERT_TRUE(process_until([&] { return m_list.currentText() == "a*"; }));

        const QPoint arrow = m_list.mapToGlobal(QPoint(m_list.width() - 6, m_list.height() / 2));
        m_x.click(arrow.x(), arrow.y());
        ASSERT_TRUE(process_until([&] { return m_list.view()->isVisible(); }));
        ASSERT_TRUE(click_item("beta"));
        EXPECT_EQ(state(), "-.xxx a* beta");
        key("Escape");
        ASSERT_TRUE(process_until([&] { return !m_list.view()->isVisible(); }));

        const QSignalSpy typed(m_list.lineEdit(), &QLineEdit::textEdited);
        for (const char* keys : edit.keys) {
            key(keys);
        }
        ASSERT_TRUE(process_until([&] { return typed.count() == edit.edits; }));
        EXPECT_EQ(state(), edit.state) << edit.keys.back();
    }
}

// Typing, editing and the clear button, beside a plain editable combo box that completes nothing either: the field
// holds what the user typed and cleared, with the cursor where the plain one has it.
TEST_F(ChecklistOnScreen, TheFieldIsEditedAndClearedAsAPlainComboBoxs) {
    using namespace brenvox_testing;
    const auto make = [] {
        auto ours = std::make_unique<VEXQ_CHECKLIST>(nullptr, true);
        auto plain = std::make_unique<QComboBox>();
        plain->setEditable(true);
        plain->setInsertPolicy(QComboBox::NoInsert);
        plain->setCompleter(nullptr);
        for (const char* text : {"gamma", "alpha", "apple", "beta"}) {
            ours->addItem(text);
            plain->addItem(text);
        }
        plain->setCurrentIndex(-1);
        for (QComboBox* list : {static_cast<QComboBox*>(ours.get()), plain.get()}) {
            list->lineEdit()->setClearButtonEnabled(true);
            list->resize(300, list->sizeHint().height());
        }
        return WIDGET_PAIR{std::move(ours), std::move(plain)};
    };
    const auto clear_button = [](QWidget& widget) {
        const auto& list = static_cast<QComboBox&>(widget);
        const auto* button = list.lineEdit()->findChild<QToolButton*>();
        return button->mapTo(&widget, button->rect().center());
    };
    const auto field = [](QWidget& widget) {
        return static_cast<QComboBox&>(widget).lineEdit()->mapTo(&widget, QPoint(4, 4));
    };
    INPUT_ALPHABET alphabet{{"clear", click_at(clear_button)}, {"click field", click_at(field)}};
    for (const char* keys :
         {"a", "g", "asterisk", "space", "BackSpace", "Delete", "Home", "End", "shift+Home", "ctrl+z"}) {
        alphabet.push_back({keys, press_keys({keys})});
    }
    const INPUT_TRIAL trial{.make = make, .alphabet = alphabet, .state = [](QWidget& widget) {
                                // The clear button fades in and out when the field fills or empties, and Qt loses
                                // the fading if the field goes meanwhile.
                                QLineEdit& edit = *static_cast<QComboBox&>(widget).lineEdit();
                                if (edit.property("was_empty") != edit.text().isEmpty()) {
                                    edit.setProperty("was_empty", edit.text().isEmpty());
                                    QTest::qWait(250);
                                }
                                return state_of(edit);
                            }};
    const std::optional<DRIFT> kept = m_input.compare(trial, {"a", "asterisk", "clear", "g", "asterisk"});
    EXPECT_FALSE(kept.has_value()) << to_string(*kept);
    const std::optional<DRIFT> drift = m_input.find_drift(trial, 5, 4, 8);
    EXPECT_FALSE(drift.has_value()) << to_string(*drift);

    // And the selection follows what the field holds.
    const WIDGET_PAIR pair = make();
    auto& ours = static_cast<VEXQ_CHECKLIST&>(*pair.ours);
    m_input.run(ours, {type_text("a*"), click_at(clear_button), type_text("g*")});
    EXPECT_EQ(marks_of(ours) + ' ' + ours.currentText(), ".x... g*");
    QTest::qWait(250);
}

// The combo box writes the current row's text when Enter closes the list, and on Down or the wheel over the closed
// one. None of that is the user's typing, so none of it may change the selection; over the closed list nothing is
// chosen either, so that no row becomes current and no log of the user's actions records a choice.
TEST_F(ChecklistOnScreen, OnlyTypingInTheFieldIsAppliedAsTyped) {
    using brenvox_testing::process_until;
    struct CASE {
        const char* name;
        std::function<void()> act;
        const char* state;
        bool chooses = true;  // a row of the list
    };
    const auto open = [&] {
        key("alt+Down");
        ASSERT_TRUE(process_until([&] { return m_list.view()->isVisible(); }));
    };
    const auto row_of = [&](const char* text) {
        const QModelIndex index = m_list.model()->index(m_list.findText(text), 0);
        return m_list.view()->viewport()->mapToGlobal(m_list.view()->visualRect(index).center());
    };
    const CASE cases[] = {
        {"Space in the list, then Enter",
         [&] {
             open();
             for (int row = 0; row < 8 && m_list.view()->currentIndex().data() != "beta"; ++row) {
                 key("Down");
                 brenvox_testing::REAL_INPUT::settle();
             }
             key("space");
             ASSERT_TRUE(process_until([&] { return m_list.currentText() == "a* beta"; }));
             key("Return");
             ASSERT_TRUE(process_until([&] { return !m_list.view()->isVisible(); }));
         },
         "-.xxx a* beta"},
        {"a click in the list, the pointer moved on, then Enter",
         [&] {
             open();
             ASSERT_TRUE(click_item("beta"));
             const QPoint gamma = row_of("gamma");
             m_x.xdotool({"mousemove", "--sync", std::to_string(gamma.x()), std::to_string(gamma.y())});
             key("Return");
             ASSERT_TRUE(process_until([&] { return !m_list.view()->isVisible(); }));
         },
         "-.xxx a* beta"},
        {"Down on the closed list", [&] { key("Down"); }, "..xx. a*", false},
        {"Page Down on the closed list", [&] { key("Next"); }, "..xx. a*", false},
        {"the wheel over the field",
         [&] {
             const QPoint middle = m_list.mapToGlobal(m_list.rect().center());
             m_x.wheel(middle.x(), middle.y(), -1);
         },
         "..xx. a*", false},
    };
    click(*m_list.lineEdit());
    for (const CASE& test : cases) {
        m_list.check_all_items();
        m_list.update_item_check_state_by_index(0, Qt::Unchecked);
        m_list.setCurrentIndex(-1);
        key("ctrl+a");
        type("a*");
        ASSERT_TRUE(process_until([&] { return m_list.currentText() == "a*"; })) << test.name;
        EXPECT_EQ(state(), "..xx. a*");
        const QSignalSpy chosen(&m_list, qOverload<int>(&QComboBox::activated));
        test.act();
        brenvox_testing::REAL_INPUT::settle();
        EXPECT_EQ(state(), test.state) << test.name;
        if (!test.chooses) {
            EXPECT_EQ(chosen.count(), 0) << test.name;
            EXPECT_EQ(m_list.currentIndex(), -1) << test.name;
        }
    }
}

// The wheel over the closed list chooses nothing there and scrolls what holds the list, as over a plain field.
TEST_F(ChecklistOnScreen, TheWheelOverTheClosedListScrollsWhatHoldsIt) {
    QScrollArea area;
    auto* contents = new QWidget;
    auto* column = new QVBoxLayout(contents);
    auto* list = new VEXQ_CHECKLIST(nullptr, true);
    list->addItem("alpha");
    column->addWidget(list);
    column->addSpacing(2000);
    area.setWidget(contents);
    area.resize(300, 200);
    brenvox_testing::show_and_activate(area);
    const QSignalSpy chosen(list, qOverload<int>(&QComboBox::activated));
    const QPoint middle = list->mapToGlobal(list->rect().center());
    m_x.wheel(middle.x(), middle.y(), -1);
    EXPECT_TRUE(brenvox_testing::process_until([&] { return area.verticalScrollBar()->value() > 0; }));
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(list->currentIndex(), -1);
}

}  // namespace
