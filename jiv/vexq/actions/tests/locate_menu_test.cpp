#include "jiv/vexq/actions/vexq_locate_menu.h"

#include <QPointer>

#include "jiv/vexq/tests/gui_test.h"
#include "testing/internal_error.h"
#include "tov/dcl/mode/dcl_env.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

namespace {

class LOCATE_MENU : public brenvox_testing::GUI_TEST {
protected:
    QString shown_entries() {
        const VEXQ_LOCATE_MENU menu(&m_view);
        QStringList tools;
        for (const QAction* action : menu.actions()) {
            EXPECT_FALSE(action->isEnabled());
            if (action->isVisible()) {
                tools << action->iconText().remove("Locate in ");
            }
        }
        return tools.join(' ');
    }

    QWidget m_view;
};

TEST_F(LOCATE_MENU, SettingsChooseTheEntries) {
    EXPECT_EQ(shown_entries(), "Kestrin Ashcot Gallimor Tollard Sarnow Pellow Hambrel Wendle");
    cfg_set_on("strakon_retiming_locate");
    EXPECT_EQ(shown_entries(), "Kestrin Ashcot Sarnow Pellow Corlith Lusken Hambrel Wendle");
    DCL_ENV::enable_tov_mode();
    cfg_set_on("feldor_enable_belmora");
    cfg_set_value("feldor_enable_glimmet", "perhaps");
    EXPECT_EQ(shown_entries(), "Kestrin Ashcot Pellow Corlith Lusken Belmora Hambrel Wendle Keblin");
    cfg_set_on("feldor_enable_glimmet");
    EXPECT_EQ(shown_entries(), "Kestrin Ashcot Pellow Corlith Lusken Belmora Hambrel Glimmet Wendle Keblin");
}

TEST_F(LOCATE_MENU, EachEntryEmitsItsDocumentKind) {
    VEXQ_LOCATE_MENU menu(&m_view);
    std::vector<CLSID> emitted;
    QObject::connect(&menu, &VEXQ_LOCATE_MENU::locate_triggered, [&](CLSID kind) { emitted.push_back(kind); });
    const auto trigger = [&](QAction* action) {
        emitted.clear();
        action->setVisible(true);
        action->setEnabled(true);
        action->trigger();
        return emitted;
    };
    const std::pair<QAction*, CLSID> cases[] = {
        {menu.get_locate_in_kestrin_action(), VEX_CLSID_KESTRIN_DEFAULT_DOC},
        {menu.get_locate_in_sarnow_action(), VEX_CLSID_SARNOW_DEFAULT_DOC},
        {menu.get_locate_in_pellow_action(), VEX_CLSID_SARNOW_PELLOW_DOC},
        {menu.get_locate_in_corlith_action(), VEX_CLSID_SARNOW_CORLITH_DOC},
        {menu.get_locate_in_lusken_action(), VEX_CLSID_SARNOW_CORLITH_DOC},
        {menu.get_locate_in_belmora_action(), VEX_CLSID_BELMORA_DEFAULT_DOC},
        {menu.get_locate_in_glimmet_action(), VEX_CLSID_GLIMMET_DEFAULT_DOC},
    };
    for (const auto& [action, kind] : cases) {
        EXPECT_EQ(trigger(action), std::vector{kind}) << qPrintable(action->text());
    }

    QAction* wendle = menu.get_locate_in_wendle_action();
    EXPECT_TRUE(trigger(wendle).empty());
    QObject::connect(wendle, SIGNAL(triggered()), &menu, SLOT(locate_trigger_translator()));
    EXPECT_EQ(trigger(wendle), std::vector{FIO_CLSID_NULL});
    EXPECT_GE(menu.metaObject()->indexOfSignal("locate_triggered(CLSID)"), 0);
}

TEST_F(LOCATE_MENU, TheActionsBelongToTheParent) {
    const QPointer<QAction> action = VEXQ_LOCATE_MENU(&m_view).get_locate_in_ashcot_action();
    ASSERT_FALSE(action.isNull());
    EXPECT_EQ(action->parent(), &m_view);
}

TEST_F(LOCATE_MENU, AStrangeOrMissingSenderIsAnInternalError) {
    VEXQ_LOCATE_MENU menu(&m_view);
    QAction stranger;
    QObject::connect(&stranger, SIGNAL(triggered()), &menu, SLOT(locate_trigger_translator()));
    EXPECT_INTERNAL_ERROR(stranger.trigger(), "Unknown source of locate message");
    EXPECT_INTERNAL_ERROR(QMetaObject::invokeMethod(&menu, "locate_trigger_translator"), "signal_sender");
}

}  // namespace
