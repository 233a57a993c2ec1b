#pragma once

#include <QMenu>
#include <array>

#include "jiv/vexq/actions/vexq_action_auto.h"
#include "jiv/vexq/vexq_export.h"
#include "trelk/nuk/fio/fio_clsid.h"

// A menu of the tools in which a view's selection can be looked up. The view enables the entries that apply, which all
// start disabled, and connects locate_triggered. The Wendle entry has no document kind: the view connects it itself.
//
// Which entries are shown is settled at construction, by the design-object mode and the settings
// strakon_retiming_locate, feldor_enable_belmora and feldor_enable_glimmet.
class VEXQ_EXPORT VEXQ_LOCATE_MENU : public QMenu {
    Q_OBJECT

public:
    // The actions belong to the parent and outlive the menu. Without a parent the caller must delete them.
    explicit VEXQ_LOCATE_MENU(QWidget* parent = nullptr, const QString& title = "Locate Node");
    ~VEXQ_LOCATE_MENU() override;

    QAction* get_locate_in_kestrin_action() { return action_of(VEXQ_LOCATE_IN_KESTRIN_ACTION); }
    QAction* get_locate_in_ashcot_action() { return action_of(VEXQ_LOCATE_IN_ASHCOT_ACTION); }
    QAction* get_locate_in_gallimor_action() { return action_of(VEXQ_LOCATE_IN_GALLIMOR_ACTION); }
    QAction* get_locate_in_tollard_action() { return action_of(VEXQ_LOCATE_IN_TOLLARD_ACTION); }
    QAction* get_locate_in_sarnow_action() { return action_of(VEXQ_LOCATE_IN_SARNOW_ACTION); }
    QAction* get_locate_in_pellow_action() { return action_of(VEXQ_LOCATE_IN_PELLOW_ACTION); }
    QAction* get_locate_in_corlith_action() { return action_of(VEXQ_LOCATE_IN_CORLITH_ACTION); }
    QAction* get_locate_in_lusken_action() { return action_of(VEXQ_LOCATE_IN_LUSKEN_ACTION); }
    QAction* get_locate_in_wendle_action() { return action_of(VEXQ_LOCATE_IN_WENDLE_ACTION); }
    QAction* get_locate_in_belmora_action() { return action_of(VEXQ_LOCATE_IN_BELMORA_ACTION); }
    QAction* get_locate_in_hambrel_action() { return action_of(VEXQ_LOCATE_IN_HAMBREL_ACTION); }
    QAction* get_locate_in_glimmet_action() { return action_of(VEXQ_LOCATE_IN_GLIMMET_ACTION); }
    QAction* get_locate_in_keblin_action() { return action_of(VEXQ_LOCATE_IN_KEBLIN_ACTION); }

signals:
    // Carries the document kind of the chosen tool. A queued connection needs CLSID registered as a meta-type.
    void locate_triggered(CLSID target);

private slots:
    void locate_trigger_translator();

private:
    static constexpr VEXQ_ACTION_ENUM FIRST_ACTION = VEXQ_LOCATE_IN_BELMORA_ACTION;
    static constexpr VEXQ_ACTION_ENUM LAST_ACTION = VEXQ_LOCATE_IN_GLIMMET_ACTION;

    QAction*& action_of(VEXQ_ACTION_ENUM id) { return m_actions[id - FIRST_ACTION]; }
    bool is_shown(VEXQ_ACTION_ENUM id) const;
    bool is_strakon_retimer_early_access_project() const;

    std::array<QAction*, LAST_ACTION - FIRST_ACTION + 1> m_actions{};
};
