#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/vexq/dialog/vexq_multipage_setup_dlg.h"
#include "jiv/vexq/dialog/vexq_wizard.h"
#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/tests/url_catcher.h"
#include "jiv/vexq/tests/window_placement.h"
#include "testing/outside_installation.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

using namespace brenvox_testing;

namespace {

class Dialog : public GUI_TEST {
protected:
    Dialog() { cfg_set_value("vexq_help_url", "https://help.test/?topic="); }

    URL_CATCHER m_help;
};

struct TOPIC_DIALOG : VEXQ_DIALOG {
    std::string get_help_topic_string() override { return "a&b c"; }
};

QSize size_when_shown(const QString& title) {
    VEXQ_DIALOG dialog;
    dialog.setWindowTitle(title);
    dialog.resize(100, 100);
    dialog.show();
    return dialog.size();
}

TEST_F(Dialog, F1InAChildOpensTheDerivedTopic) {
    TOPIC_DIALOG dialog;
    QLineEdit edit(&dialog);
    show_and_activate(dialog);
    QTest::keyClick(&edit, Qt::Key_F1);
    EXPECT_EQ(m_help.urls().join(' '), "https://help.test/?topic=a%26b%20c");
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

TEST_F(Dialog, HooksHelpButtonsOnce) {
    VEXQ_DIALOG dialog;
    QPushButton plain("Help", &dialog);
    QPushButton with_mnemonic("&Help", &dialog);
    QDialogButtonBox box(QDialogButtonBox::Help, &dialog);
    dialog.show();
    for (QWidget* child : std::initializer_list<QWidget*>{&plain, &box}) {
        QChildEvent polished_again(QEvent::ChildPolished, child);
        QApplication::sendEvent(&dialog, &polished_again);
    }

    with_mnemonic.click();
    EXPECT_EQ(m_help.urls().size(), 0);
    plain.click();
    EXPECT_EQ(m_help.urls().size(), 1);
    box.button(QDialogButtonBox::Help)->click();
    EXPECT_EQ(m_help.urls().size(), 2);
}

TEST_F(Dialog, HelpWithoutAWebAddressSaysSo) {
    for (const char* address : {"", "https://help.invalid/", "file:///bin/sh?"}) {
        cfg_set_value("vexq_help_url", address);
        VEXQ_DIALOG dialog;
        MODAL_DRIVER driver([](QWidget& box) { dynamic_cast<QMessageBox&>(box).accept(); });
        dialog.actions().front()->trigger();
        EXPECT_EQ(driver.count(), 1) << address;
    }
    EXPECT_TRUE(m_help.urls().isEmpty());
}

TEST_F(Dialog, RemembersTheGeometryOfTheLastShowingUnderItsTitle) {
    for (const char* title : {"Export Options", "I/O Settings"}) {
        {
            VEXQ_DIALOG dialog;
            dialog.setWindowTitle(title);
            dialog.show();
            dialog.resize(321, 234);
            dialog.accept();
            dialog.resize(400, 400);
            dialog.show();
            EXPECT_EQ(dialog.size(), QSize(400, 400)) << "only the first show restores";
            dialog.close();
        }
        EXPECT_EQ(size_when_shown(title), QSize(400, 400)) << title;
    }
    EXPECT_EQ(size_when_shown("Another"), QSize(100, 100));
    EXPECT_TRUE(
        RIZI_REGISTRY_KEY(RIZI_REGISTRY_KEY::VEXQ).contains("jiv_vexq_dialog_testExport_OptionsDialogGeometry"));
}

// The same, from a copy of this program that lies outside the installation, as a user's own program does.
TEST_F(Dialog, GeometryGoesByTheProgramAlsoOutsideTheInstallation) {
    CHILD_OPTIONS options;
    const std::string program = copy_outside_installation("jiv_vexq_dialog_test", options);
    const CHILD_RESULT result =
        run_child({program, "--gtest_filter=Dialog.RemembersTheGeometryOfTheLastShowingUnderItsTitle"}, options);
    EXPECT_EQ(result.exit_code, 0) << result.out;
}

TEST_F(Dialog, ClosingEndsExecWithoutRejecting) {
    VEXQ_DIALOG dialog;
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    MODAL_DRIVER driver([&](QWidget&) {
        dialog.setResult(7);
        dialog.close();
    });
    EXPECT_EQ(dialog.exec(), 7);
    EXPECT_EQ(rejected.count(), 0);
}

TEST_F(Dialog, WizardOpensHelpAtItsTitle) {
    VEXQ_WIZARD wizard;
    wizard.setWindowTitle("Setup");
    wizard.addPage(new QWizardPage);
    show_and_activate(wizard);
    QTest::keyClick(wizard.currentPage(), Qt::Key_F1);
    EXPECT_EQ(m_help.urls().join(' '), "https://help.test/?topic=Setup");
}

TEST_F(Dialog, MultipageSetupClampsItsPresetsAndAnswersItsButtons) {
    for (const auto button : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
        VEXQ_MULTIPAGE_SETUP_DLG dialog(0, 25);
        MODAL_DRIVER driver([&](QWidget&) { dialog.findChild<QDialogButtonBox*>()->button(button)->click(); });
        EXPECT_EQ(dialog.exec(), button == QDialogButtonBox::Ok ? 1 : 0);
        EXPECT_EQ(dialog.get_page_wide(), 1);
        EXPECT_EQ(dialog.get_page_tall(), 20);
    }
}

}  // namespace

namespace {

using DialogOnScreen = PLACING_TEST;

// Where a new dialog of that title opens.
QRect opening_place(const QString& title) {
    VEXQ_DIALOG dialog;
    dialog.setWindowTitle(title);
    show_and_activate(dialog);
    return dialog.geometry();
}

}  // namespace

TEST_F(DialogOnScreen, KeepsThePlaceWhereItWasLastShown) {
    QRect shown;
    {
        VEXQ_DIALOG dialog;
        dialog.setWindowTitle("Options");
        show_and_activate(dialog);
        shown = place(dialog, {900, 600}, {500, 300});
        escape(dialog);
    }
    {
        VEXQ_DIALOG never_shown;
        never_shown.setWindowTitle("Options");
    }
    EXPECT_EQ(opening_place("Options"), shown) << "a dialog that was never shown changed the place";

    VEXQ_DIALOG twice;
    twice.setWindowTitle("Options");
    show_and_activate(twice);
    place(twice, {100, 150}, {400, 250});
    escape(twice);
    show_and_activate(twice);
    shown = place(twice, {300, 350}, {450, 280});
    escape(twice);
    EXPECT_EQ(opening_place("Options"), shown) << "the second showing was forgotten";
}
