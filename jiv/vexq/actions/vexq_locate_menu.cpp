#include "jiv/vexq/actions/vexq_locate_menu.h"

#include <algorithm>

#include "jiv/vexq/actions/vexq_actions.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "tov/dcl/mode/dcl_env.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

namespace {

struct ENTRY {
    VEXQ_ACTION_ENUM id;
    const CLSID* document_kind;
};

// In the order of the menu.
constexpr ENTRY ENTRIES[] = {
    {VEXQ_LOCATE_IN_KESTRIN_ACTION, &VEX_CLSID_KESTRIN_DEFAULT_DOC},
    {VEXQ_LOCATE_IN_ASHCOT_ACTION, &VEX_CLSID_ASHCOT_DEFAULT_DOC},
    {VEXQ_LOCATE_IN_GALLIMOR_ACTION, &VEX_CLSID_GALLIMOR_DEFAULT_DOC},
    {VEXQ_LOCATE_IN_TOLLARD_ACTION, &VEX_CLSID_TOLLARD_DEFAULT_DOC},
    {VEXQ_LOCATE_IN_SARNOW_ACTION, &VEX_CLSID_SARNOW_DEFAULT_DOC},
    {VEXQ_LOCATE_IN_PELLOW_ACTION, &VEX_CLSID_SARNOW_PELLOW_DOC},
    {VEXQ_LOCATE_IN_CORLITH_ACTION, &VEX_CLSID_SARNOW_CORLITH_DOC},
    {VEXQ_LOCATE_IN_LUSKEN_ACTION, &VEX_CLSID_SARNOW_CORLITH_DOC},
    {VEXQ_LOCATE_IN_BELMORA_ACTION, &VEX_CLSID_BELMORA_DEFAULT_DOC},
    {VEXQ_LOCATE_IN_HAMBREL_ACTION, &VEX_CLSID_HAMBREL_DEFAULT_DOC},
    {VEXQ_LOCATE_IN_GLIMMET_ACTION, &VEX_CLSID_GLIMMET_DEFAULT_DOC},
    {VEXQ_LOCATE_IN_WENDLE_ACTION, &FIO_CLSID_NULL},
    {VEXQ_LOCATE_IN_KEBLIN_ACTION, &VEX_CLSID_KEBLIN_DEFAULT_DOC},
};

}  // namespace

VEXQ_LOCATE_MENU::VEXQ_LOCATE_MENU(QWidget* parent, const QString& title) : QMenu(title, parent) {
    for (const ENTRY& entry : ENTRIES) {
        QAction* action = vexq_create_action(entry.id, parent);
        action_of(entry.id) = action;
        action->setEnabled(false);
        addAction(action);
        if (entry.id != VEXQ_LOCATE_IN_WENDLE_ACTION) {
            connect(action, &QAction::triggered, this, &VEXQ_LOCATE_MENU::locate_trigger_translator);
        }
        action->setVisible(is_shown(entry.id));
    }
}

VEXQ_LOCATE_MENU::~VEXQ_LOCATE_MENU() = default;

void VEXQ_LOCATE_MENU::locate_trigger_translator() {
    const QObject* signal_sender = sender();
    VEXQ_CHECK(signal_sender);
    const auto* entry =
        std::ranges::find_if(ENTRIES, [&](const ENTRY& candidate) { return action_of(candidate.id) == signal_sender; });
    VEXQ_CHECK_TEXT(entry != std::end(ENTRIES), "Unknown source of locate message");
    emit locate_triggered(*entry->document_kind);
}

bool VEXQ_LOCATE_MENU::is_shown(VEXQ_ACTION_ENUM id) const {
    switch (id) {
        case VEXQ_LOCATE_IN_GALLIMOR_ACTION:
        case VEXQ_LOCATE_IN_TOLLARD_ACTION:
            return !is_strakon_retimer_early_access_project();
        case VEXQ_LOCATE_IN_CORLITH_ACTION:
        case VEXQ_LOCATE_IN_LUSKEN_ACTION:
            return is_strakon_retimer_early_access_project();
        case VEXQ_LOCATE_IN_SARNOW_ACTION:
            return !DCL_ENV::is_tov_mode();
        case VEXQ_LOCATE_IN_KEBLIN_ACTION:
            return DCL_ENV::is_tov_mode();
        case VEXQ_LOCATE_IN_BELMORA_ACTION:
            return cfg_is_on("feldor_enable_belmora");
        case VEXQ_LOCATE_IN_GLIMMET_ACTION:
            return cfg_is_on("feldor_enable_glimmet");
        default:
            return true;
    }
}

bool VEXQ_LOCATE_MENU::is_strakon_retimer_early_access_project() const {
    return cfg_is_on("strakon_retiming_locate");
}
