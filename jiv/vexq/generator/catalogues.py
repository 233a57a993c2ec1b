"""Reads the row lists of the icons and the actions, and refuses one that breaks the catalogue's rules."""
import csv
import dataclasses
import re
import sys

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
    is_checkable: bool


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
        require(len(icon.paths) == 2 if icon.toggle_size else len(icon.paths) <= 2, table,
                f"{icon.name} has the wrong number of files")
    return icons


def make_action(row):
    if row["is_spare"]:
        row.update(menu_text=f"Spare {row['value']:03}", status_tip="Reserved for a future command")
    standard_key = re.fullmatch(r"<(\w+)>", row["shortcut"])
    return Action(row["value"], row["name"], row["menu_text"], row["status_tip"], row["tool_tip"], row["tcl_function"],
                  "" if standard_key else row["shortcut"], standard_key[1] if standard_key else "", row["icon"],
                  row["checkable"] == "on")


def read_actions(table):
    actions = [make_action(row) for row in read_rows(table, ACTION_COUNT)]
    # The locate actions stand in their place as a block, in an order of their own.
    require_ascending([action.name[:len("LOCATE_IN_")] if action.value in LOCATE_ACTIONS else action.name
                       for action in actions], table)
    return actions
