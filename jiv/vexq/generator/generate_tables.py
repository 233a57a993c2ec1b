"""Turns icons.csv and actions.csv into the enumerations, text constants and rows of the two catalogues."""
import json
import pathlib
import sys

import catalogues

ENUM_HEADER = """// Generated from {table}; edit that file.
#pragma once

enum VEXQ_{kind}_ENUM : int {{
    VEXQ_{kind}_NONE = 0,
{enumerators}
}};

// The enumerators are numbered from 1 to this, without a gap.
inline constexpr int VEXQ_{kind}_COUNT = {count};
"""

ICON_SOURCE = """// Generated from icons.csv; edit that file.
#include "jiv/vexq/icons/internal/vexq_icon_table.h"

constexpr VEXQ_ICON_ROW VEXQ_ICON_ROWS[] = {{
{rows}
}};
"""

TEXTS_HEADER = """// Generated from actions.csv; edit that file.
//
// The very pointers that the getters of vexq_actions.h return. Tool tips and shortcuts are here only where an action
// has one.
#pragma once

#include "jiv/vexq/vexq_export.h"

{declarations}
"""

ACTION_SOURCE = """// Generated from actions.csv; edit that file.
#include "jiv/vexq/actions/internal/vexq_action_table.h"
#include "jiv/vexq/actions/vexq_action_texts_auto.h"
#include "jiv/vexq/internal/vexq_check.h"

{definitions}

constexpr VEXQ_ACTION_ROW VEXQ_ACTION_ROWS[] = {{
{rows}
}};

const VEXQ_ACTION_ROW& vexq_action_row(VEXQ_ACTION_ENUM id) {{
    VEXQ_CHECK_TEXT(id <= VEXQ_ACTION_COUNT, "The calling function has passed an illegal VEXQ_ACTION_ENUM");
    VEXQ_CHECK_TEXT(id > 0, "The calling function has passed an illegal VEXQ_ACTION_ENUM");
    return VEXQ_ACTION_ROWS[id - 1];
}}
"""


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def enum_header(table, kind, rows):
    enumerators = "\n".join(f"    VEXQ_{row.name}_{kind} = {row.value}," for row in rows)
    return ENUM_HEADER.format(table=table, kind=kind, enumerators=enumerators, count=len(rows))


def icon_row(icon):
    paths = ", ".join(map(json.dumps, icon.paths))
    return f'    {{"VEXQ_{icon.name}_ICON", {{{paths}}}, {icon.toggle_size}}},'


def text_constants(action):
    """The action's exported texts by their columns."""
    always = {"MENU_TEXT": action.menu_text, "STATUSTIP": action.status_tip}
    optional = {"TOOLTIP": action.tool_tip, "CUSTOM_SHORTCUT": action.custom_shortcut}
    return always | {column: text for column, text in optional.items() if text}


def action_row(action):
    texts = [f"VEXQ_ACTION_{column}_{action.name}" if column in text_constants(action) else '""'
             for column in ("MENU_TEXT", "STATUSTIP", "TOOLTIP", "CUSTOM_SHORTCUT")]
    cells = [f'"VEXQ_{action.name}_ACTION"', *texts, json.dumps(action.tcl_function),
             f"QKeySequence::{action.standard_key or 'UnknownKey'}",
             f"VEXQ_{action.icon}_ICON" if action.icon else "VEXQ_ICON_NONE",
             f"VEXQ_CHECKABLE::{action.checkable.upper() or 'LEFT_ALONE'}"]
    return f"    {{{', '.join(cells)}}},"


def write_icons(folder, icons):
    write(folder / "vexq_icon_auto.h", enum_header("icons.csv", "ICON", icons))
    write(folder / "vexq_icon_auto.cpp", ICON_SOURCE.format(rows="\n".join(map(icon_row, icons))))


def write_actions(folder, actions):
    constants = {f"VEXQ_ACTION_{column}_{action.name}": text
                 for action in actions for column, text in text_constants(action).items()}
    declarations = "\n".join(f"VEXQ_EXPORT extern const char* const {name};" for name in constants)
    definitions = "\n".join(f"constexpr const char* {name} = {json.dumps(text)};" for name, text in constants.items())
    write(folder / "vexq_action_auto.h", enum_header("actions.csv", "ACTION", actions))
    write(folder / "vexq_action_texts_auto.h", TEXTS_HEADER.format(declarations=declarations))
    write(folder / "vexq_action_auto.cpp",
          ACTION_SOURCE.format(definitions=definitions, rows="\n".join(map(action_row, actions))))


def main(folder, icon_table, action_table):
    write_icons(pathlib.Path(folder, "icons"), catalogues.read_icons(icon_table))
    write_actions(pathlib.Path(folder, "actions"), catalogues.read_actions(action_table))


if __name__ == "__main__":
    main(*sys.argv[1:4])
