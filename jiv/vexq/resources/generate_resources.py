"""Turns data/*.csv and the spare rows into the enumerations and default tables of the drawing resources."""
import csv
import pathlib
import sys

import spare_rows

FOLDER = pathlib.Path(__file__).parent
NOTICE = "// Generated from resources/data and resources/spare_rows.py; edit those.\n"

ENUMERATION = """
// VEXQ_MIN_{kind} names no resource.
enum VEXQ_{kind}_RESOURCE : int {{
    VEXQ_MIN_{kind} = 0,
{enumerators}}};
"""

TABLE = """
std::span<const VEXQ_{kind}_ROW> vexq_{function}_table() {{
    static constexpr VEXQ_{kind}_ROW ROWS[] = {{
{rows}    }};
    return ROWS;
}}
"""


def flag(value):
    return "true" if int(value) else "false"


def color_fields(row):
    return [f'"{row["name"]}"', flag(row["kind"] == "windows"), flag(row["kind"] == "customisable"),
            f'"{row["color"]}"', "QPalette::" + (row["role"] or "WindowText")]


def pen_fields(row):
    return [f'"{row["name"]}"', row["color"], "Qt::" + row["style"], "Qt::" + row["cap"], "Qt::MiterJoin",
            str(row["width"])]


def brush_fields(row):
    return [row["color"], "Qt::" + row["style"]]


def font_fields(row):
    italic = strike_out = False
    flags = [row["bold"], italic, row["underline"], strike_out, row["face"] == "monospace"]
    return [f'"{row["name"]}"', flag(row["can_change"]), row["text"], row["background"], str(row["points"]),
            *map(flag, flags), "QFont::" + row["hint"], f"VEXQ_{row['face'].upper()}_TYPEFACE"]


KINDS = [
    ("COLOR", "colors.csv", spare_rows.colors, color_fields),
    ("PEN", "pens.csv", spare_rows.pens, pen_fields),
    ("BRUSH", "brushes.csv", spare_rows.brushes, brush_fields),
    ("FONT", "fonts.csv", spare_rows.fonts, font_fields),
]


def read_rows(file_name, spares):
    with open(FOLDER / "data" / file_name, newline="", encoding="utf-8") as file:
        named = list(csv.DictReader(file))
    taken = {int(row["number"]) for row in named}
    return sorted(named + [row for row in spares if row["number"] not in taken], key=lambda row: int(row["number"]))


def main(library_output):
    header = NOTICE + "#pragma once\n"
    source = NOTICE + '#include "jiv/vexq/resources/internal/vexq_gdi_tables.h"\n'
    for kind, file_name, spares, fields in KINDS:
        rows = read_rows(file_name, spares())
        enumerators = "".join(f"    {row['name']} = {row['number']},\n" for row in rows)
        initializers = "".join(f"        {{{', '.join([row['name']] + fields(row))}}},\n" for row in rows)
        header += ENUMERATION.format(kind=kind, enumerators=enumerators)
        source += TABLE.format(kind=kind, function=kind.lower(), rows=initializers)

    output = pathlib.Path(library_output) / FOLDER.name
    output.mkdir(parents=True, exist_ok=True)
    (output / "vexq_gdi_auto.h").write_text(header, encoding="utf-8")
    (output / "vexq_gdi_auto.cpp").write_text(source, encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv[1])
