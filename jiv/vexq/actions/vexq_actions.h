// The action catalogue: the texts, icon and shortcut of every command that menus and tool bars offer.
//
//     menu->addAction(vexq_create_action(VEXQ_ZOOM_IN_ACTION, this));
//
// data/actions.csv lists the actions. vexq_action_texts_auto.h declares each of their texts as a constant too, such as
// VEXQ_ACTION_MENU_TEXT_ZOOM_IN. All but vexq_create_action may be called from any thread.
#pragma once

#include <QString>

#include "jiv/vexq/actions/vexq_action_auto.h"
#include "jiv/vexq/vexq_export.h"

class QAction;
class QObject;
class VEXQ_APP;

// A new action, set up from the catalogue and registered with the application's logger if there is one. It belongs to
// the parent, or without one to the caller. Never null: an unknown value gives an action without texts.
[[nodiscard]] VEXQ_EXPORT QAction* vexq_create_action(VEXQ_ACTION_ENUM id, QObject* parent);

// The application object; null when there is none or it is no VEXQ_APP.
VEXQ_EXPORT VEXQ_APP* vexq_get_app();

// ---- Texts: static and never null, "" where the action has none. An unknown value is an internal error. ----

VEXQ_EXPORT const char* vexq_get_menu_text(VEXQ_ACTION_ENUM id);
VEXQ_EXPORT const char* vexq_get_statustip(VEXQ_ACTION_ENUM id);
VEXQ_EXPORT const char* vexq_get_tooltip(VEXQ_ACTION_ENUM id);
VEXQ_EXPORT const char* vexq_get_tcl_function(VEXQ_ACTION_ENUM id);
// Empty also for an action that takes one of the desktop's standard keys.
VEXQ_EXPORT const char* vexq_get_custom_shortcut(VEXQ_ACTION_ENUM id);

// The menu text without its mnemonic mark and dots, for labels outside menus.
VEXQ_EXPORT QString vexq_get_menu_text_without_symbol(VEXQ_ACTION_ENUM id);

// ---- Names, such as "VEXQ_ZOOM_IN_ACTION" ----

// Empty for an unknown value.
VEXQ_EXPORT QString vexq_get_action_enum_string(VEXQ_ACTION_ENUM id);
// The enumerator of exactly that name, or VEXQ_ACTION_NONE.
VEXQ_EXPORT VEXQ_ACTION_ENUM vexq_get_action_enum(const QString& name);
