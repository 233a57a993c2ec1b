#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "jiv/vexq/controls/vexq_help.h"
#include "jiv/vexq/controls/vexq_radio_groupbox.h"
#include "jiv/vexq/controls/vexq_tooltip.h"
#include "jiv/vexq/controls/vexq_vertical_label.h"
#include "jiv/vexq/controls/vexq_wait_cursor.h"
#include "jiv/vexq/tests/gui_test.h"
#include "testing/internal_error.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

namespace {

using namespace brenvox_testing;
using Controls = GUI_TEST;

TEST_F(Controls, AVerticalLabelRunsUpwardsFromTheBottom) {
    VEXQ_VERTICAL_LABEL label;
    label.setText("MMMM");
    EXPECT_EQ(label.sizeHint(), QLabel("MMMM").sizeHint().transposed());
    label.resize(label.sizeHint().width(), 200);
    const QImage picture = label.grab().toImage();
    const auto strip = [&](int top) { return picture.copy(0, top, picture.width(), 20); };
    EXPECT_EQ(strip(0), strip(50));
    EXPECT_NE(strip(0), strip(180));

    // A text longer than the label is high is cut to that height, and so still reaches close to the top.
    label.setText(QString(40, 'M'));
    label.resize(label.width(), 80);
    const QImage cut = label.grab().toImage();
    int top_of_text = 0;
    while (top_of_text < cut.height() && cut.copy(0, top_of_text, cut.width(), 1) == cut.copy(0, 0, cut.width(), 1)) {
        ++top_of_text;
    }
    EXPECT_LT(top_of_text, 20);
}

TEST_F(Controls, WaitCursorsNest) {
    VEXQ_WAIT_CURSOR::begin();
    for (const bool active : {true, false}) {
        const VEXQ_WAIT_CURSOR inner(active);
    }
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    VEXQ_WAIT_CURSOR::end();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Controls, OneRadioGroupBoxAmongSiblingsStaysChecked) {
    QWidget parent;
    VEXQ_RADIO_GROUPBOX first("First", &parent);
    VEXQ_RADIO_GROUPBOX second(&parent);
    VEXQ_RADIO_GROUPBOX nested(&first);
    nested.setChecked(true);
    first.setChecked(true);
    second.setChecked(true);
    QTest::keyClick(&second, Qt::Key_Space);
    EXPECT_FALSE(first.isChecked());
    EXPECT_TRUE(second.isChecked());
    EXPECT_TRUE(nested.isChecked());
}

TEST_F(Controls, TheHelpIconFollowsTheSwitchAndCarriesTheHelpText) {
    const auto icon_of = [](const QWidget& widget) { return widget.findChild<QLabel*>(); };
    EXPECT_FALSE(icon_of(VEXQ_RADIOBUTTON_WITH_HELP())->isHidden());
    cfg_set_off("gui_uses_help_icon");
    VEXQ_CHECKBOX_WITH_HELP box;
    box.show();
    EXPECT_FALSE(icon_of(box)->isVisible());
    box.show_help_icon();
    EXPECT_TRUE(process_until([&] { return icon_of(box)->x() == box.get_checkbox()->width() + 5; }));

    box.set_help_tooltip("Größe\n<html>");
    box.set_tooltip("Own tip");
    EXPECT_EQ(icon_of(box)->toolTip(), "<html>Größe<br><html></html>");
    EXPECT_EQ(box.get_help_tooltip(), "Größe<br><html>");
    EXPECT_EQ(box.get_checkbox()->toolTip(), "Own tip");
    EXPECT_INTERNAL_ERROR(VEXQ_WIDGET_WITH_HELP().set_tooltip("tip"), "Illegal call to get_help_widget");
}

TEST_F(Controls, ActivityAnywhereCancelsAToolTip) {
    VEXQ_TOOLTIP tip;
    tip.set_delay_until_show(VEXQ_TOOLTIP::NEVER);
    tip.show_tooltip("Never");
    EXPECT_EQ(tip.text(), "");

    tip.set_delay_until_show(1);
    tip.set_display_duration(VEXQ_TOOLTIP::NEVER);
    tip.show_tooltip("Slack");
    EXPECT_FALSE(tip.isVisible());
    QWidget elsewhere;
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&elsewhere, &leave);
    EXPECT_EQ(tip.text(), "");

    tip.setText("Slack");
    tip.show_immediately();
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.pos(), QCursor::pos() + QPoint(25, 25));
}

TEST_F(Controls, AToolTipFlipsAtTheScreensEdgeByItsRealSize) {
    const QPoint pointer = QApplication::primaryScreen()->geometry().bottomRight() - QPoint(30, 30);
    QCursor::setPos(pointer);
    VEXQ_TOOLTIP tip;
    tip.setText("Setup slack");
    tip.show_immediately();
    EXPECT_EQ(tip.pos(), pointer + QPoint(25 - tip.width() - 4, 25 - tip.height() - 24));
}

using ToolTipOnX = X_GUI_TEST;

TEST_F(ToolTipOnX, TheOldTipsDurationDoesNotCancelTheNextOne) {
    VEXQ_TOOLTIP tip;
    tip.set_display_duration(1);
    tip.setText("Old");
    tip.show_immediately();
    tip.set_display_duration(VEXQ_TOOLTIP::NEVER);
    tip.set_delay_until_show(50);
    tip.show_tooltip("New");
    ASSERT_TRUE(process_until([&] { return tip.isVisible(); }));
    tip.set_display_duration(1);
    tip.hide_tooltip();
    EXPECT_TRUE(process_until([&] { return !tip.isVisible() && tip.text().isEmpty(); }));
}

// Three radio buttons with help in one layout beside three plain ones, clicked and driven with keys: those whose
// automatic exclusivity is off are checked and unchecked on their own, the others form one set, as the plain ones.
TEST_F(ToolTipOnX, RadioButtonsWithHelpFollowTheirExclusivityAsPlainOnes) {
    const auto make = [](std::vector<bool> exclusive) {
        return [exclusive] {
            WIDGET_PAIR pair{std::make_unique<QWidget>(), std::make_unique<QWidget>()};
            for (QWidget* parent : {pair.ours.get(), pair.plain.get()}) {
                auto* column = new QVBoxLayout(parent);
                for (std::size_t each = 0; each < exclusive.size(); ++each) {
                    QRadioButton* button = nullptr;
                    if (parent == pair.ours.get()) {
                        auto* composite = new VEXQ_RADIOBUTTON_WITH_HELP(parent);
                        column->addWidget(composite);
                        button = composite->get_radiobutton();
                    } else {
                        button = new QRadioButton(parent);
                        column->addWidget(button);
                    }
                    button->setText(QString("choice %1").arg(each));
                    button->setAutoExclusive(exclusive[each]);
                }
                parent->setFocusProxy(parent->findChild<QRadioButton*>());
                parent->resize(200, 150);
            }
            return pair;
        };
    };
    const auto button = [](int index) {
        return [index](QWidget& parent) {
            const QRadioButton* radio = parent.findChildren<QRadioButton*>().at(index);
            return radio->mapTo(&parent, QPoint(8, radio->height() / 2));
        };
    };
    INPUT_TRIAL trial{.make = {},
                      .alphabet = {{"click 0", click_at(button(0))},
                                   {"click 1", click_at(button(1))},
                                   {"click 2", click_at(button(2))},
                                   {"Down", press_keys({"Down"})},
                                   {"Up", press_keys({"Up"})},
                                   {"space", press_keys({"space"})},
                                   {"Tab", press_keys({"Tab"})}},
                      .state = [](QWidget& parent) {
                          WIDGET_STATE marks;
                          for (const QRadioButton* radio : parent.findChildren<QRadioButton*>()) {
                              marks.text += radio->isChecked() ? 'x' : '.';
                              marks.current += radio->hasFocus() ? 'f' : '.';
                          }
                          return marks;
                      }};
    trial.make = make({false, false, false});
    std::optional<DRIFT> drift = m_input.compare(trial, {"click 0", "click 1", "click 0"});
    EXPECT_FALSE(drift.has_value()) << to_string(*drift);
    drift = m_input.find_drift(trial, 11, 3, 8);
    EXPECT_FALSE(drift.has_value()) << to_string(*drift);
    trial.make = make({true, false, true});
    drift = m_input.compare(trial, {"click 0", "click 1", "click 2", "click 1"});
    EXPECT_FALSE(drift.has_value()) << to_string(*drift);
    drift = m_input.find_drift(trial, 12, 3, 8);
    EXPECT_FALSE(drift.has_value()) << to_string(*drift);
}

// Exclusivity switched off after a click, and on again, beside plain ones, set from the program.
TEST_F(Controls, RadioButtonsWithHelpFollowAChangeOfTheirExclusivity) {
    QWidget ours;
    QWidget plain;
    auto* ours_column = new QVBoxLayout(&ours);
    auto* plain_column = new QVBoxLayout(&plain);
    std::vector<QRadioButton*> buttons[2];
    for (int each = 0; each < 3; ++each) {
        auto* composite = new VEXQ_RADIOBUTTON_WITH_HELP(&ours);
        ours_column->addWidget(composite);
        buttons[0].push_back(composite->get_radiobutton());
        buttons[1].push_back(new QRadioButton(&plain));
        plain_column->addWidget(buttons[1].back());
    }
    const auto marks = [](const std::vector<QRadioButton*>& set) {
        QString text;
        for (const QRadioButton* radio : set) {
            text += radio->isChecked() ? 'x' : '.';
        }
        return text;
    };
    const std::function<void(std::vector<QRadioButton*>&)> steps[] = {
        [](auto& set) { set[0]->setChecked(true); },       [](auto& set) { set[0]->setAutoExclusive(false); },
        [](auto& set) { set[1]->setChecked(true); },       [](auto& set) { set[0]->setChecked(false); },
        [](auto& set) { set[0]->setAutoExclusive(true); }, [](auto& set) { set[2]->click(); },
        [](auto& set) { set[0]->setChecked(true); },       [](auto& set) { set[0]->click(); },
    };
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        for (auto& set : buttons) {
            steps[step](set);
        }
        EXPECT_EQ(marks(buttons[0]), marks(buttons[1])) << "after step " << step;
    }
}

// A group the owner puts a radio button with help in holds it, also once a layout gives it a parent.
TEST_F(Controls, ARadioButtonWithHelpStaysInItsOwnersGroup) {
    QWidget parent;
    auto* column = new QVBoxLayout(&parent);
    QButtonGroup owners;
    owners.setExclusive(false);
    VEXQ_RADIOBUTTON_WITH_HELP grouped;
    VEXQ_RADIOBUTTON_WITH_HELP other(&parent);
    owners.addButton(grouped.get_radiobutton(), 7);
    column->addWidget(&grouped);
    column->addWidget(&other);
    EXPECT_EQ(grouped.get_radiobutton()->group(), &owners);
    EXPECT_EQ(owners.id(grouped.get_radiobutton()), 7);
    grouped.get_radiobutton()->setChecked(true);
    other.get_radiobutton()->setChecked(true);
    EXPECT_TRUE(grouped.is_checked());  // the owner's group is not exclusive
}

// Clicked with the pointer, radio buttons with help are exclusive among themselves, as plain ones beside them are,
// and the two kinds leave each other alone. One that joins the parent later, through a layout, joins them too.
TEST_F(ToolTipOnX, RadioButtonsWithHelpAreAGroupOfTheirOwnBesidePlainOnes) {
    QWidget parent;
    auto* column = new QVBoxLayout(&parent);
    VEXQ_RADIOBUTTON_WITH_HELP first(&parent);
    VEXQ_RADIOBUTTON_WITH_HELP second(&parent);
    VEXQ_RADIOBUTTON_WITH_HELP later;
    QRadioButton plain_first("plain first", &parent);
    QRadioButton plain_second("plain second", &parent);
    first.set_text("first");
    second.set_text("second");
    later.set_text("later");
    for (QWidget* widget : std::initializer_list<QWidget*>{&first, &second, &later, &plain_first, &plain_second}) {
        column->addWidget(widget);
    }
    show_and_activate(parent);
    QRadioButton* const buttons[] = {first.get_radiobutton(), second.get_radiobutton(), later.get_radiobutton(),
                                     &plain_first, &plain_second};
    const auto checked = [&] {
        QString marks;
        for (const QRadioButton* button : buttons) {
            marks += button->isChecked() ? 'x' : '.';
        }
        return marks;
    };
    const std::pair<QRadioButton*, const char*> clicks[] = {
        {buttons[0], "x...."}, {buttons[1], ".x..."}, {buttons[3], ".x.x."},
        {buttons[4], ".x..x"}, {buttons[2], "..x.x"}, {buttons[0], "x...x"},
    };
    for (const auto& [button, marks] : clicks) {
        m_input.run(*button,
                    {brenvox_testing::click_at([](QWidget& widget) { return QPoint(8, widget.height() / 2); })});
        EXPECT_EQ(checked(), marks) << button->text().toStdString();
    }
}

}  // namespace
