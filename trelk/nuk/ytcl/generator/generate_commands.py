"""Derives sources and installation files from the descriptions of a library's Tcl packages.

Usage: generate_commands.py <generated root> <library folder> <common/tcl folder> <package>.toml...
"""

import sys
from pathlib import Path

from descriptions import read_package
from installation_files import installation_files
from sources import Sources


def write_files(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def main(generated_root, folder, tcl_folder, *descriptions):
    packages = [read_package(Path(description)) for description in descriptions]
    write_files(Path(generated_root) / folder, Sources(folder, packages).files())
    for package in packages:
        write_files(Path(tcl_folder), installation_files(package))


if __name__ == "__main__":
    main(*sys.argv[1:])
