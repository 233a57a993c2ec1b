"""Turns data/executables.csv and data/flows.csv into the enumerations, name constants and rows of nuk_fstr."""
import csv
import pathlib
import sys

HEADER = """#pragma once

// Generated from {table}; edit that file.

#include "trelk/nuk/fstr/fstr_export.h"

// Numbered from 1; 0 stands for none.
enum {family}_ENUM : int {{
    {family}_NONE,
{enumerators}
}};

enum {family}_TRAIT_ENUM : int {{
{trait_enumerators}
}};

// One more than the last enumerator.
FSTR_EXPORT extern const int {family}_MAX;

{declarations}
"""

SOURCE = """// Generated from {table}; edit that file.
#include "trelk/nuk/fstr/{stem}.h"

#include "trelk/nuk/err/err_check.h"
#include "trelk/nuk/fstr/internal/fstr_table.h"

constexpr int {family}_MAX = {row_count} + 1;

{definitions}

namespace {{

constexpr FSTR_ROW ROWS[] = {{
{rows}
}};

}}  // namespace

const FSTR_ROW& fstr_row({family}_ENUM value) {{
    ERR_CHECK_TAGGED_TEXT("FSTR", value > 0 && value < {family}_MAX,
                          "The calling function has passed an illegal {family}_ENUM");
    return ROWS[value - 1];
}}

unsigned fstr_trait_bit({family}_TRAIT_ENUM trait) {{
    ERR_CHECK_TAGGED_TEXT("FSTR", trait > 0 && trait <= {trait_count},
                          "The calling function has passed an illegal {family}_TRAIT_ENUM");
    return 1U << trait;
}}
"""


def write_family(folder, table, family):
    with open(table, newline="") as file:
        rows = list(csv.DictReader(file))
    identifiers = [row.pop("identifier") for row in rows]
    if identifiers != sorted(set(identifiers)):
        sys.exit(f"{table}: the identifiers must be unique and in ASCII order")
    traits = [[int(trait) for trait in row.pop("traits").split()] for row in rows]
    trait_count = max(trait for row in traits for trait in row)

    constants = {}
    initialisers = []
    for identifier, row, row_traits in zip(identifiers, rows, traits):
        names = {column: f"{family}_{column.upper()}_{identifier}" for column, text in row.items() if text}
        constants.update({name: row[column] for column, name in names.items()})
        fields = [f".{column} = {name}" for column, name in names.items()]
        fields.append(f".traits = {sum(1 << trait for trait in row_traits):#x}")
        initialisers.append(f"    {{{', '.join(fields)}}},")

    stem = f"{family.lower()}_auto"
    values = dict(
        table=table,
        stem=stem,
        family=family,
        row_count=len(rows),
        trait_count=trait_count,
        enumerators="\n".join(f"    {family}_{identifier}," for identifier in identifiers),
        trait_enumerators="\n".join(f"    {family}_TRAIT_{n} = {n}," for n in range(1, trait_count + 1)),
        declarations="\n".join(f"FSTR_EXPORT extern const char* const {name};" for name in constants),
        definitions="\n".join(f'constexpr const char* {name} = "{text}";' for name, text in constants.items()),
        rows="\n".join(initialisers),
    )
    (folder / f"{stem}.h").write_text(HEADER.format(**values))
    (folder / f"{stem}.cpp").write_text(SOURCE.format(**values))


if __name__ == "__main__":
    output, executables, flows = sys.argv[1:]
    write_family(pathlib.Path(output), executables, "FSTR_EXECUTABLE")
    write_family(pathlib.Path(output), flows, "FSTR_FLOW")
