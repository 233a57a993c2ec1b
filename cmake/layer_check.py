"""Holds the libraries to the layers of cmake/layers.txt.

Usage: layer_check.py <source root> <targets.json>

The build writes targets.json while it configures: each library, module and example with its folder, its own files,
what it links (all of it, and the public part) and what it loads by name. The check reads the includes of those files
and of the shared headers in trelk/h/, whose owners trelk/h/README.md names, and reports every file that

- includes a header of a library that its target neither links nor loads,
- includes a header in another library's internal/ folder,
- is an installed header that includes a header of a library that its own links only privately,
- includes test code (of testing/, or of a tests/, bench/ or fuzz/ folder), or a header of a program,
- includes a header of the tree by a path that is not written from the root, which the check could not follow,
- is a shared header that belongs to no library but includes one,
- is listed by the build but missing,

and every library that links or loads one of its own layer or above, or whose folder cmake/layers.txt leaves out. It
prints each finding on a line of its own and exits with 1 when there is one.

Usage: layer_check.py --owners <source root> <header>...

Prints "<header> <library>" for each header of the tree, the library that a user of the header links ("none" for a
shared header that uses none), and exits with 1 when one has no owner.
"""

import json
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

PROJECT_TOPS = ("trelk/", "jiv/", "tov/", "tools/", "examples/", "testing/")
SHARED_FOLDER = "trelk/h/"
NO_LIBRARY = "none"  # the owner of a shared header that uses nothing of any library
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"]([^>"]+)[>"]', re.MULTILINE)
LAYER_LINE = re.compile(r"^([0-9]+) +([a-z0-9_]+) +(\S+)$")
TEST_CODE = re.compile(r"^testing/|/(tests|bench|fuzz)/")  # never part of a library, module or program
LIBRARY_CALL = re.compile(r"^\s*brenvox_library\(", re.MULTILINE)
SHARED_ROW = re.compile(r"^\|\s*`([^`]+\.h)`\s*\|\s*([a-z0-9_]+)\s*\|")


@dataclass
class TARGET:
    name: str
    kind: str  # library, module or example
    folder: str
    files: list
    links: set
    public: set
    loads: set
    host: str = ""  # for a module or an example, the library in whose folder it lies
    layer: int = None  # of a library, from cmake/layers.txt


@dataclass
class CHECK:
    root: Path
    layers: dict = field(default_factory=dict)  # library -> (layer, folder)
    shared: dict = field(default_factory=dict)  # header in trelk/h -> library
    targets: dict = field(default_factory=dict)
    findings: list = field(default_factory=list)
    files_read: int = 0

    def fail(self, text):
        self.findings.append(text)

    def read_layers(self, text):
        for number, line in enumerate(text.splitlines(), 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            match = LAYER_LINE.match(line)
            if not match:
                self.fail(f"cmake/layers.txt:{number}: cannot read '{line}'")
                continue
            self.layers[match[2]] = (int(match[1]), match[3].rstrip("/"))

    def read_shared(self, text):
        for line in text.splitlines():
            if match := SHARED_ROW.match(line):
                self.shared[SHARED_FOLDER + match[1]] = match[2]
        for header in sorted(self.shared):
            if not (self.root / header).is_file():
                self.fail(f"trelk/h/README.md: names {header}, which does not exist")
            if self.shared[header] not in self.layers and self.shared[header] != NO_LIBRARY:
                self.fail(f"trelk/h/README.md: {header} belongs to {self.shared[header]}, which has no layer")
        for path in sorted((self.root / SHARED_FOLDER).glob("*.h")):
            header = path.relative_to(self.root).as_posix()
            if header not in self.shared:
                self.fail(f"{header}: has no row in trelk/h/README.md")

    def read_targets(self, description):
        for entry in description:
            target = TARGET(entry["name"], entry["kind"], entry["folder"], entry["files"], set(entry["links"]),
                            set(entry["public"]), set(entry["loads"]))
            self.targets[target.name] = target
        for name, target in self.targets.items():
            if target.kind == "library":
                if name not in self.layers:
                    self.fail(f"{name}: is missing from cmake/layers.txt")
                    continue
                target.layer, folder = self.layers[name]
                if folder != target.folder:
                    self.fail(f"{name}: lies in {target.folder}, but cmake/layers.txt says {folder}")
                target.host = name
            else:
                target.host = self.library_of(target.folder + "/") or ""
        for name in self.layers:
            if name not in self.targets:
                self.fail(f"cmake/layers.txt: {name} is not a library of the build")
        for header, owner in self.shared.items():
            if owner in self.targets and (self.root / header).is_file():
                self.targets[owner].files.append(header)

    def check_library_folders(self):
        folders = {folder for _, folder in self.layers.values()}
        for top in PROJECT_TOPS:
            for list_file in sorted((self.root / top).rglob("CMakeLists.txt")):
                folder = list_file.parent.relative_to(self.root).as_posix()
                if folder not in folders and LIBRARY_CALL.search(list_file.read_text(encoding="utf-8")):
                    self.fail(f"{folder}: declares a library, but the build leaves it out: cmake/layers.txt does "
                              f"not name the folder")

    def library_of(self, path):
        """The library whose folder holds the path, the deepest if several do, or None."""
        if path in self.shared:
            return self.shared[path]
        best = None
        for name, (_, folder) in self.layers.items():
            if path.startswith(folder + "/") and (best is None or len(folder) > len(self.layers[best][1])):
                best = name
        return best

    def check_links(self, target):
        if target.kind == "example":
            return
        layer = target.layer if target.kind == "library" else self.layer_of(target.host)
        for other in sorted(target.links | target.loads):
            if other not in self.layers or layer is None:
                continue
            if self.layers[other][0] >= layer:
                verb = "links" if other in target.links else "loads"
                self.fail(f"{target.name}: {verb} {other}, which is not in a layer below it")

    def layer_of(self, library):
        return self.layers[library][0] if library in self.layers else None

    def check_includes(self, target):
        allowed = target.links | target.loads | {target.host}
        for file in target.files:
            # The build installs every file of a library but its sources and its internal/ folder.
            installed = target.kind == "library" and not file.endswith(".cpp") and "/internal/" not in file
            for place, included in self.includes_of(file):
                self.check_include(target, allowed, installed, place, included)

    def check_shared_without_owner(self):
        for header in sorted(h for h, owner in self.shared.items() if owner == NO_LIBRARY):
            if not (self.root / header).is_file():
                continue  # reported with the table
            for place, included in self.includes_of(header):
                if self.owner_of_include(place, included, header) not in (NO_LIBRARY, None):
                    self.fail(f"{place}: includes {included}, but trelk/h/README.md says that {header} "
                              f"uses no library")

    def includes_of(self, file):
        """The project's own includes of a file of the tree, with their places, after reporting those that a path
        relative to the file would reach."""
        path = self.root / file
        if not path.is_file():
            self.fail(f"{file}: is listed by the build, but missing; configure again")
            return
        self.files_read += 1
        for number, included in self.includes(path):
            place = f"{file}:{number}"
            if included.startswith(PROJECT_TOPS):
                yield place, included
            elif (path.parent / included).is_file():
                self.fail(f"{place}: includes {included} by a path from its own folder, not from the root")

    def owner_of_include(self, place, included, folder):
        """The library that owns an included header, or None for none, after reporting a header that no target of
        the check may include."""
        if TEST_CODE.search(included):
            self.fail(f"{place}: includes {included}, which only tests may use")
            return None
        owner = self.library_of(included)
        if owner is not None:
            return owner
        if included.startswith(SHARED_FOLDER):
            self.fail(f"{place}: includes {included}, which has no row in trelk/h/README.md")
        elif not included.startswith(folder + "/"):
            self.fail(f"{place}: includes {included}, which belongs to a program, not to a library")
        return None

    def check_include(self, target, allowed, installed, place, included):
        owner = self.owner_of_include(place, included, target.folder)
        if owner in (NO_LIBRARY, None, target.host):
            return
        if "/internal/" in included:
            self.fail(f"{place}: includes {included}, which is internal to {owner}")
        elif owner not in allowed:
            self.fail(f"{place}: includes {included} of {owner}, which {target.name} does not link")
        elif installed and owner not in target.public and owner not in target.loads:
            self.fail(f"{place}: an installed header includes {included} of {owner}, "
                      f"which {target.name} links only privately")

    @staticmethod
    def includes(path):
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            yield text.count("\n", 0, match.start()) + 1, match[1]

    def run(self):
        for target in self.targets.values():
            self.check_links(target)
            self.check_includes(target)
        self.check_shared_without_owner()
        self.check_library_folders()
        return self.findings


def read_tables(root):
    check = CHECK(root)
    check.read_layers((root / "cmake/layers.txt").read_text(encoding="utf-8"))
    check.read_shared((root / SHARED_FOLDER / "README.md").read_text(encoding="utf-8"))
    return check


def print_owners(root, headers):
    check = read_tables(root)
    for header in headers:
        owner = check.library_of(header)
        if owner is None:
            check.fail(f"{header}: no library owns it")
        else:
            print(header, owner)
    for finding in check.findings:
        print(finding, file=sys.stderr)
    return 1 if check.findings else 0


def main(arguments):
    if len(arguments) >= 3 and arguments[1] == "--owners":
        return print_owners(Path(arguments[2]), arguments[3:])
    if len(arguments) != 3:
        sys.exit("\n".join(line for line in __doc__.splitlines() if line.startswith("Usage:")))
    targets_file = Path(arguments[2])
    if not targets_file.is_file():
        sys.exit(f"{targets_file}: missing; the build writes it while it configures")
    check = read_tables(Path(arguments[1]))
    check.read_targets(json.loads(targets_file.read_text(encoding="utf-8")))
    findings = check.run()
    for finding in findings:
        print(finding)
    print(f"{len(findings)} finding(s) in {len(check.targets)} targets and {check.files_read} files")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
