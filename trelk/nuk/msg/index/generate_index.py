"""Writes the message index from the message ids that the libraries declare.

Usage: generate_index.py <output file> <file that names one source on each line>
"""

import re
import sys
from pathlib import Path

COMMENT = re.compile(r"^\s*//.*$", re.MULTILINE)
# MSG_DECLARE(WLIB_NAME, 130001, ...: the first letter of the name is the type.
DECLARED = re.compile(r"\bMSG_(?:DECLARE|BUILTIN)\(\s*(?P<type>[EIW])\w*\s*,\s*(?P<id>\d+)")
# {130003, MSG_TYPE_WARNING}: an id that is registered without a text.
LISTED = re.compile(r"\{\s*(?P<id>\d+)\s*,\s*MSG_TYPE_(?P<type>[EIW])(?:RROR|NFO|ARNING)\s*\}")


def message_types(sources):
    """Maps each id to its type letter; the first mention of an id decides."""
    types = {}
    for source in sources:
        text = Path(source).read_text(errors="replace")
        if "MSG_" in text:
            code = COMMENT.sub("", text)
            for match in [*DECLARED.finditer(code), *LISTED.finditer(code)]:
                types.setdefault(int(match["id"]), match["type"])
    return types


def index_lines(types):
    yield '<?xml version="1.0" encoding="UTF-8"?>'
    yield "<messages>"
    for message_id, letter in sorted(types.items()):
        by_name = "false" if letter == "E" else "true"
        yield f'  <message id="{message_id}" type="{letter}" name_based_suppression="{by_name}"/>'
    yield "</messages>"


def main(output, source_list):
    types = message_types(Path(source_list).read_text().splitlines())
    # A program that starts meanwhile must not find half a file.
    draft = Path(output + ".new")
    draft.parent.mkdir(parents=True, exist_ok=True)
    draft.write_text("\n".join(index_lines(types)) + "\n")
    draft.replace(output)


if __name__ == "__main__":
    main(*sys.argv[1:])
