#include <QAction>
#include <QSignalSpy>
#include <map>
#include <memory>

#include "jiv/vexq/actions/vexq_action_texts_auto.h"
#include "jiv/vexq/actions/vexq_actions.h"
#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/app/vexq_logger.h"
#include "jiv/vexq/icons/vexq_icons.h"
#include "jiv/vexq/tests/gui_test.h"
#include "testing/internal_error.h"

namespace {

using namespace brenvox_testing;

constexpr VEXQ_ACTION_ENUM UNKNOWN_VALUES[] = {VEXQ_ACTION_ENUM(0), VEXQ_ACTION_ENUM(-1), VEXQ_ACTION_ENUM(771)};

TEST(ACTION_TEXTS, NamesAndValuesLeadToEachOther) {
    for (int value = 1; value <= 770; ++value) {
        EXPECT_EQ(vexq_get_action_enum(vexq_get_action_enum_string(VEXQ_ACTION_ENUM(value))), value);
    }
    EXPECT_EQ(vexq_get_action_enum("VEXQ_REVISION_ACTION"), 503);
    EXPECT_EQ(vexq_get_action_enum("VEXQ_REVISIONS_MANAGER_ACTION"), 504);
    EXPECT_EQ(vexq_get_action_enum("VEXQ_WRAG_MSG_TEXT_ACTION"), 761);
    for (const char* name : {"", "vexq_zoom_in_action", "ZOOM_IN", "VEXQ_ZOOM_IN_ACTION ", "767"}) {
        EXPECT_EQ(vexq_get_action_enum(name), VEXQ_ACTION_NONE) << name;
    }
    for (const VEXQ_ACTION_ENUM id : UNKNOWN_VALUES) {
        EXPECT_EQ(vexq_get_action_enum_string(id), "");
    }
}

TEST(ACTION_TEXTS, GettersReturnTheExportedPointers) {
    EXPECT_EQ(vexq_get_menu_text(VEXQ_ZOOM_IN_ACTION), VEXQ_ACTION_MENU_TEXT_ZOOM_IN);
    EXPECT_EQ(vexq_get_statustip(VEXQ_ZOOM_IN_ACTION), VEXQ_ACTION_STATUSTIP_ZOOM_IN);
    EXPECT_EQ(vexq_get_custom_shortcut(VEXQ_ZOOM_IN_ACTION), VEXQ_ACTION_CUSTOM_SHORTCUT_ZOOM_IN);
    EXPECT_EQ(vexq_get_tooltip(VEXQ_BRENVOX_HELP_ACTION), VEXQ_ACTION_TOOLTIP_BRENVOX_HELP);
    EXPECT_STREQ(vexq_get_custom_shortcut(VEXQ_COPY_ACTION), "");
    EXPECT_STREQ(vexq_get_tcl_function(VEXQ_RUN_TCL_SCRIPT_ACTION), "");
}

TEST(ACTION_TEXTS, MarksAndDotsAreRemovedForLabels) {
    const std::pair<VEXQ_ACTION_ENUM, const char*> cases[] = {
        {VEXQ_EXPORT_ACTION, "Export"},
        {VEXQ_DUMP_RELATED_TCL_ACTION, "Export Selected & Related Changes As"},
        {VEXQ_ADD_SIM_PROBES_ACTION, "Add Simulation Probes (beta)"},
        {VEXQ_EXPORT_ALL_ECO_FOR_MIGRATION_ACTION, "Export All As Tcl Script for Migrated Revision "},
        {VEXQ_RUN_TCL_SCRIPT_ACTION, ""},
    };
    for (const auto& [id, label] : cases) {
        EXPECT_EQ(vexq_get_menu_text_without_symbol(id), label);
    }
}

TEST(ACTION_TEXTS, AnUnknownValueIsAnInternalError) {
    const char* complaint = "The calling function has passed an illegal VEXQ_ACTION_ENUM";
    for (const VEXQ_ACTION_ENUM id : UNKNOWN_VALUES) {
        EXPECT_INTERNAL_ERROR(vexq_get_menu_text_without_symbol(id), complaint);
    }
    for (const auto getter : {vexq_get_statustip, vexq_get_tooltip, vexq_get_tcl_function, vexq_get_custom_shortcut}) {
        EXPECT_INTERNAL_ERROR(getter(VEXQ_ACTION_NONE), complaint);
    }
}

class ACTION_FACTORY : public GUI_TEST {
protected:
    QAction& create(int value) { return *vexq_create_action(VEXQ_ACTION_ENUM(value), &m_owner); }

    QObject m_owner;
};

TEST_F(ACTION_FACTORY, SetsUpAnActionFromItsRow) {
    EXPECT_EQ(vexq_get_app(), nullptr);

    const QAction& zoom_in = create(VEXQ_ZOOM_IN_ACTION);
    EXPECT_EQ(zoom_in.text(), "Zoom &In");
    EXPECT_EQ(zoom_in.statusTip(), "Zooms in to increase the scale of objects displayed");
    EXPECT_EQ(zoom_in.toolTip(), "Zoom In - Ctrl+Space");
    EXPECT_EQ(zoom_in.icon().cacheKey(), vexq_get_icon(VEXQ_ZOOM_IN_ICON).cacheKey());

    const QKeySequence redo(QKeySequence::Redo);
    EXPECT_EQ(create(VEXQ_REDO_ACTION).shortcuts(), QList{redo});
    EXPECT_EQ(create(VEXQ_REDO_ACTION).toolTip(), "Redo - " + redo.toString());
    EXPECT_EQ(create(VEXQ_ADVANCED_TRIGGER_OBJECT_MOVE_UP_ACTION).toolTip(), "Move Up - Shift+Up Arrow");
    const QAction& properties = create(VEXQ_ADVANCED_TRIGGER_OBJECT_PROPERTIES_ACTION);
    EXPECT_EQ(properties.toolTip(), "Properties - Alt+Enter");
    EXPECT_EQ(properties.shortcut(), QKeySequence(int{Qt::ALT} | Qt::Key_Enter));  // what a menu shows
    EXPECT_FALSE(create(VEXQ_SEPARATOR_ACTION).isSeparator());

    for (const VEXQ_ACTION_ENUM id : UNKNOWN_VALUES) {
        EXPECT_EQ(create(id).text(), "");
        EXPECT_EQ(create(id).parent(), &m_owner);
    }
}

TEST_F(ACTION_FACTORY, EveryActionHasItsTextsAndAKnownKeyAndTheKindsOfRowsKeepTheirNumbers) {
    std::map<std::string, int> counts;
    for (int value = 1; value <= 770; ++value) {
        const QAction& action = create(value);
        EXPECT_EQ(action.text(), vexq_get_menu_text(VEXQ_ACTION_ENUM(value)));
        EXPECT_EQ(action.statusTip(), vexq_get_statustip(VEXQ_ACTION_ENUM(value)));
        std::string kind = action.icon().isNull() ? "plain" : "icon";
        if (!action.shortcut().isEmpty()) {
            EXPECT_NE(action.shortcut()[0] & ~Qt::KeyboardModifierMask, Qt::Key_unknown) << value;
            kind += *vexq_get_custom_shortcut(VEXQ_ACTION_ENUM(value)) != '\0' ? " custom" : " standard";
        }
        ++counts[kind + (action.isCheckable() ? " checkable" : "")];
    }
    const std::map<std::string, int> expected = {
        {"plain", 294},        {"plain checkable", 83}, {"plain custom", 38},
        {"plain standard", 5}, {"icon", 236},           {"icon checkable", 53},
        {"icon custom", 46},   {"icon standard", 11},   {"icon custom checkable", 4},
    };
    EXPECT_EQ(counts, expected);
}

class ACTION_KEYS : public X_GUI_TEST {
protected:
    ACTION_KEYS() : X_GUI_TEST(APPLICATION::FRAMEWORK) {}
};

TEST_F(ACTION_KEYS, TriggerTheirActionWhichIsLoggedOnce) {
    QWidget window;
    show_and_activate(window);
    // "Enter" in the catalogue stands for either Enter key: the main one (Return) and the keypad's.
    for (const auto& [id, keys] : {std::pair(VEXQ_ZOOM_FIT_ACTION, "ctrl+alt+w"),
                                   std::pair(VEXQ_ADVANCED_TRIGGER_OBJECT_MOVE_UP_ACTION, "shift+Up"),
                                   std::pair(VEXQ_ADVANCED_TRIGGER_OBJECT_PROPERTIES_ACTION, "alt+Return"),
                                   std::pair(VEXQ_ADVANCED_TRIGGER_OBJECT_PROPERTIES_ACTION, "alt+KP_Enter")}) {
        // One at a time: two actions with one shortcut in one window would make the keys ambiguous.
        const std::unique_ptr<QAction> action(vexq_create_action(id, nullptr));
        window.addAction(action.get());
        const QSignalSpy triggers(action.get(), &QAction::triggered);
        const QSignalSpy lines(vexq_get_app()->get_logger(), &VEXQ_LOGGER::log);

        m_x.xdotool({"key", keys});
        ASSERT_TRUE(process_until([&] { return !triggers.isEmpty(); })) << keys;
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0][0].toString().contains("[Action triggered] "));
    }
}

}  // namespace
