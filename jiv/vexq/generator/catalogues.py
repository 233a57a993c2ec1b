"""Reads the row lists of the icons and the actions, and refuses one that breaks the catalogue's rules."""
import csv
import dataclasses
import collections
import re
import sys

import fixed_rows

ICON_COUNT = 784
ICON_FILE_COUNT = 787
ACTION_COUNT = 770
SPARE_MARK = "###"


def values_of(text):
    """The numbers of a list such as "3 5-7"."""
    ranges = (item.split("-") for item in text.split())
    return [value for ends in ranges for value in range(int(ends[0]), int(ends[-1]) + 1)]


FLAT_FAMILY = values_of("115-207")
OBJECT_FAMILY = values_of("393-476")
LOCATE_ACTIONS = values_of("287-299")
PIN_SIZES = {535: 16, 536: 12}  # the pushpins show their states Off and On at these sizes
DOUBLE_ICON = 131  # one picture at two sizes, from files whose names end in 32 and 48

# How many actions have an icon, a custom or standard shortcut, the tool tip that comes with a shortcut or one of their
# own, and which checkability.
ACTION_KINDS = {
    (False, "", "", ""): 294,
    (True, "", "", ""): 235,
    (False, "", "", "on"): 83,
    (True, "", "", "on"): 53,
    (True, "custom", "composed", ""): 45,
    (False, "custom", "composed", ""): 38,
    (True, "standard", "composed", ""): 11,
    (False, "standard", "composed", ""): 5,
    (True, "custom", "composed", "on"): 4,
    (True, "custom", "composed", "off"): 1,
    (True, "", "own", ""): 1,
}
# Modifiers in this order, then the key; a key alone is a letter, a function key, Esc or Del.
SHORTCUT_FORM = re.compile(r"(Ctrl\+)?(Alt\+)?(Shift\+)?"
                           r"([A-Z0-9/]|F[2-8]|Esc|Del|Enter|Tab|Space|(Right|Left|Up|Down) Arrow)")
SHORTCUT_ALONE = re.compile(r"[A-Z]|F[2-8]|Esc|Del")

# Callers see the paths as strings, so each value keeps its spelling, with or without the slash after the colon.
DEFAULT_PATH = ":/icons/svg/vexq_{}.svg"
OTHER_PATHS = {
    ":/icons/flat/vexq_{}.png": values_of("192"),
    ":icons/vexq_{}.png": values_of("393-398 400-476"),
    ":icons/svg/vexq_{}.svg": values_of("""
        6 12 30-33 39 56-57 60-69 98 101-102 106 109-110 209 247-248 258 261-262 274-275 306 309-316 326-327 358-359
        386-392 478 485-486 506-514 528 538 543 557-558 568 582 588-589 611-621 623-636 638-639 686 690 692 694 696-697
        702 735-737 747-758"""),
}


@dataclasses.dataclass
class Icon:
    value: int
    name: str
    is_spare: bool
    paths: list
    pictures: list
    toggle_size: int


@dataclasses.dataclass
class Action:
    value: int
    name: str
    menu_text: str
    status_tip: str
    tool_tip: str
    tcl_function: str
    custom_shortcut: str
    standard_key: str
    icon: str
    checkable: str  # on, off or empty, which leaves the action as it is


def require(condition, table, rule):
    if not condition:
        sys.exit(f"{table}: {rule}")


def read_rows(table, count):
    """One row for each value: a range of spares is written out."""
    with open(table, encoding="ascii", newline="") as file:
        lines = list(csv.DictReader((line for line in file if not line.startswith("#")), restval=""))
    rows = [dict(line, value=value, name=line["name"].replace(SPARE_MARK, f"{value:03}"),
                 is_spare=SPARE_MARK in line["name"])
            for line in lines for value in values_of(line["values"])]
    require([row["value"] for row in rows] == list(range(1, count + 1)), table, f"the values must be 1 to {count}")
    require(len({row["name"] for row in rows}) == count, table, "the names must be unique")
    for row in rows:
        require(re.fullmatch("[A-Z][A-Z0-9]*(_[A-Z0-9]+)*", row["name"]), table, f"{row['name']} is not a valid name")
    return rows


def require_fixed(rows, lines, table, cells_of):
    """Each line of a fixed_rows table names a row, perhaps with its value, and then fixed cells."""
    by_name = {row["name"]: row for row in rows}
    for line in lines.strip().splitlines():
        value, name, cells = cells_of(line)
        require(name in by_name, table, f"there must be a row {name}")
        require(value == "-" or by_name[name]["value"] == int(value), table, f"{name} must have the value {value}")
        for column, text in cells.items():
            require(by_name[name][column] == text, table, f"{name} must have the {column} {text!r}")


def require_ascending(keys, table):
    for earlier, later in zip(keys, keys[1:]):
        require(earlier <= later, table, f"{later} must come before {earlier}")


def make_icon(row):
    form = next((form for form, values in OTHER_PATHS.items() if row["value"] in values), DEFAULT_PATH)
    paths = [form.format(stem) for stem in row["stems"].split() or [row["name"].lower()]]
    return Icon(row["value"], row["name"], row["is_spare"], paths, row["pictures"].split(),
                int(row["toggle_size"] or 0))


def read_icons(table):
    icons = [make_icon(row) for row in read_rows(table, ICON_COUNT)]
    require_ascending([icon.name.lower() for icon in icons], table)
    for prefix, family in (("FLAT_", FLAT_FAMILY), ("OBJECT_", OBJECT_FAMILY)):
        require([icon.value for icon in icons if icon.name.startswith(prefix)] == family, table,
                f"the names that begin {prefix} must be {family[0]} to {family[-1]}")
    require(sum(len(icon.paths) for icon in icons) == ICON_FILE_COUNT, table, f"there must be {ICON_FILE_COUNT} files")
    for icon in icons:
        require(len(icon.paths) == 2 if icon.toggle_size or icon.value == DOUBLE_ICON else len(icon.paths) == 1, table,
                f"{icon.name} has the wrong number of files")
        require(icon.toggle_size == PIN_SIZES.get(icon.value, 0), table, f"{icon.name} has the wrong toggle size")
    first, second = icons[DOUBLE_ICON - 1].paths
    require(first.endswith("32.svg") and second == first.replace("32.svg", "48.svg"), table,
            f"{icons[DOUBLE_ICON - 1].name} must have the files of sizes 32 and 48")

    def cells_of(line):
        value, name, *paths = line.split()
        return value, name, {"paths": paths} if paths else {}

    require_fixed([dataclasses.asdict(icon) for icon in icons], fixed_rows.ICONS, table, cells_of)
    return icons


def make_action(row):
    if row["is_spare"]:
        row.update(menu_text=f"Spare {row['value']:03}", status_tip="Reserved for a future command")
    standard_key = re.fullmatch(r"<(\w+)>", row["shortcut"])
    return Action(row["value"], row["name"], row["menu_text"], row["status_tip"], row["tool_tip"], row["tcl_function"],
                  "" if standard_key else row["shortcut"], standard_key[1] if standard_key else "", row["icon"],
                  row["checkable"])


def kind_of(action):
    shortcut = "custom" if action.custom_shortcut else "standard" if action.standard_key else ""
    tool_tip = "own" if action.tool_tip else "composed" if shortcut else ""
    return bool(action.icon), shortcut, tool_tip, action.checkable


def require_forms(action, table):
    text = action.menu_text
    require(re.sub("&&", "", text).count("&") <= 1, table, f"{action.name} has more than one mnemonic")
    require(action.checkable in ("", "on", "off"), table, f"{action.name} must be checkable on, off or neither")
    require(not (action.tool_tip and (action.custom_shortcut or action.standard_key)), table,
            f"{action.name} gets its tool tip from its shortcut")
    if action.custom_shortcut:
        form = SHORTCUT_FORM.fullmatch(action.custom_shortcut)
        require(form and (any(form.groups()[:3]) or SHORTCUT_ALONE.fullmatch(form[4])), table,
                f"{action.name} has a shortcut of the wrong form")
    if action.value in LOCATE_ACTIONS:
        require(text.startswith("Locate in ") and "&" in text and action.status_tip.startswith("Finds the selected ")
                and action.icon and kind_of(action) == (True, "", "", ""), table,
                f"{action.name} is not a locate action")


def read_actions(table):
    rows = read_rows(table, ACTION_COUNT)

    def cells_of(line):
        head, *cells = line.split(" | ")
        return *head.split(), dict(cell.split("=", 1) for cell in cells)

    require_fixed(rows, fixed_rows.ACTIONS, table, cells_of)
    actions = [make_action(row) for row in rows]
    for action in actions:
        require_forms(action, table)
    kinds = collections.Counter(map(kind_of, actions))
    require(kinds == ACTION_KINDS, table, f"the kinds of actions must be {ACTION_KINDS}, not {dict(kinds)}")
    icon_of = {action.value: action.icon for action in actions}
    require(icon_of[292] == icon_of[293] == icon_of[295] != icon_of[294] == icon_of[296], table,
            "the locate actions of one editor must share their icons")
    # The locate actions stand in their place as a block, in an order of their own.
    require_ascending([action.name[:len("LOCATE_IN_")] if action.value in LOCATE_ACTIONS else action.name
                       for action in actions], table)
    return actions
