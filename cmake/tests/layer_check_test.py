"""The layer check on a small tree of three layers, each case with one fault or none."""

import copy
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import layer_check  # noqa: E402

LAYERS = """\
# layer  library  folder
0        lib_a    trelk/a
1        lib_b    trelk/b
1        lib_d    trelk/d
2        lib_c    trelk/c
"""

SHARED = """\
| Header | Library | What it holds |
|---|---|---|
| `owned_sys.h` | lib_b | a header that uses lib_b |
| `plain_sys.h` | none | a number type |
"""

FILES = {
    "trelk/a/a.h": "",
    "trelk/b/b.h": '#include "trelk/a/a.h"\n',
    "trelk/b/internal/hidden.h": "",
    "trelk/c/c.cpp": '#include "trelk/b/b.h"\n#include <vector>\n#include "trelk/h/plain_sys.h"\n',
    "trelk/c/internal/inner.h": "",
    "trelk/c/modules/plug.cpp": '#include "trelk/c/internal/inner.h"\n#include "trelk/a/a.h"\n',
    "trelk/d/d.h": "",
    "trelk/h/owned_sys.h": '#include "trelk/b/b.h"\n',
    "trelk/h/plain_sys.h": "",
    "examples/p/main.cpp": '#include "examples/p/p.h"\n#include "trelk/a/a.h"\n',
    "examples/p/p.h": "",
}


def target(name, kind, folder, files, links=(), public=(), loads=()):
    return {"name": name, "kind": kind, "folder": folder, "files": list(files), "links": list(links),
            "public": list(public), "loads": list(loads)}


TARGETS = [
    target("lib_a", "library", "trelk/a", ["trelk/a/a.h"]),
    target("lib_b", "library", "trelk/b", ["trelk/b/b.h", "trelk/b/internal/hidden.h"], ["lib_a"], ["lib_a"]),
    target("lib_d", "library", "trelk/d", ["trelk/d/d.h"]),
    target("lib_c", "library", "trelk/c", ["trelk/c/c.cpp", "trelk/c/internal/inner.h"], ["lib_a", "lib_b"]),
    target("plug", "module", "trelk/c/modules", ["trelk/c/modules/plug.cpp"], ["lib_a"]),
    target("prog", "example", "examples/p", ["examples/p/main.cpp", "examples/p/p.h"], ["lib_a"]),
]


class LayerCheckTest(unittest.TestCase):
    def findings(self, change_files=None, change_targets=None, layers=LAYERS, shared=SHARED):
        files = dict(FILES, **(change_files or {}))
        targets = copy.deepcopy(TARGETS)
        if change_targets:
            change_targets(targets)
        with tempfile.TemporaryDirectory() as root:
            for name, text in files.items():
                path = Path(root, name)
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            check = layer_check.CHECK(Path(root))
            check.read_layers(layers)
            check.read_shared(shared)
            check.read_targets(targets)
            return check.run()

    def test_a_tree_that_keeps_the_rules_passes(self):
        self.assertEqual(self.findings(), [])

    def test_each_fault_is_found_at_its_place(self):
        def links(name, *added, field="links"):
            return lambda targets: next(t for t in targets if t["name"] == name)[field].extend(added)

        cases = [
            ("an include of a library that is not linked",
             {"trelk/c/c.cpp": '#include "trelk/d/d.h"\n'}, None,
             "trelk/c/c.cpp:1: includes trelk/d/d.h of lib_d, which lib_c does not link"),
            ("a link upwards", None, links("lib_b", "lib_c"),
             "lib_b: links lib_c, which is not in a layer below it"),
            ("a link within the layer", None, links("lib_b", "lib_d"),
             "lib_b: links lib_d, which is not in a layer below it"),
            ("a library loaded by name from above", None, links("lib_a", "lib_b", field="loads"),
             "lib_a: loads lib_b, which is not in a layer below it"),
            ("an internal header of another library",
             {"trelk/c/c.cpp": '#include "trelk/b/internal/hidden.h"\n'}, None,
             "trelk/c/c.cpp:1: includes trelk/b/internal/hidden.h, which is internal to lib_b"),
            ("an installed header that needs a private link",
             None, lambda targets: targets[1]["public"].clear(),
             "trelk/b/b.h:1: an installed header includes trelk/a/a.h of lib_a, which lib_b links only privately"),
            ("a shared header whose owner is not linked",
             {"trelk/d/d.h": '\n#include "trelk/h/owned_sys.h"\n'}, None,
             "trelk/d/d.h:2: includes trelk/h/owned_sys.h of lib_b, which lib_d does not link"),
            ("a shared header without a row", {"trelk/h/new_sys.h": ""}, None,
             "trelk/h/new_sys.h: has no row in trelk/h/README.md"),
            ("a module that includes a library that it does not link",
             {"trelk/c/modules/plug.cpp": '#include "trelk/d/d.h"\n'}, None,
             "trelk/c/modules/plug.cpp:1: includes trelk/d/d.h of lib_d, which plug does not link"),
            ("a library without a layer",
             None, lambda targets: targets.append(target("lib_e", "library", "trelk/e", [])),
             "lib_e: is missing from cmake/layers.txt"),
            ("a library that includes a test helper",
             {"trelk/a/a.h": '#include "testing/files.h"\n'}, None,
             "trelk/a/a.h:1: includes testing/files.h, which only tests may use"),
            ("a library that includes another's test code",
             {"trelk/c/c.cpp": '#include "trelk/b/tests/sample.h"\n', "trelk/b/tests/sample.h": ""}, None,
             "trelk/c/c.cpp:1: includes trelk/b/tests/sample.h, which only tests may use"),
            ("an installed file that is not a header and needs a private link",
             {"trelk/b/b.h": "", "trelk/b/rows.inc": '#include "trelk/a/a.h"\n'},
             lambda targets: (targets[1]["public"].clear(), targets[1]["files"].append("trelk/b/rows.inc")),
             "trelk/b/rows.inc:1: an installed header includes trelk/a/a.h of lib_a, which lib_b links only privately"),
            ("a module that links its host's layer", None, links("plug", "lib_c"),
             "plug: links lib_c, which is not in a layer below it"),
            ("an example that includes a library that it does not link",
             {"examples/p/main.cpp": '#include "trelk/b/b.h"\n'}, None,
             "examples/p/main.cpp:1: includes trelk/b/b.h of lib_b, which prog does not link"),
            ("a library that includes a program's header",
             {"trelk/c/c.cpp": '#include "examples/p/p.h"\n'}, None,
             "trelk/c/c.cpp:1: includes examples/p/p.h, which belongs to a program, not to a library"),
            ("an include by a path from the file's own folder, which the check cannot follow",
             {"trelk/c/c.cpp": '#include "../b/internal/hidden.h"\n'}, None,
             "trelk/c/c.cpp:1: includes ../b/internal/hidden.h by a path from its own folder, not from the root"),
            ("a shared header of no library that includes one",
             {"trelk/h/plain_sys.h": '#include "trelk/a/a.h"\n'}, None,
             "trelk/h/plain_sys.h:1: includes trelk/a/a.h, but trelk/h/README.md says that trelk/h/plain_sys.h "
             "uses no library"),
            ("a library folder that the build leaves out",
             {"trelk/e/CMakeLists.txt": "brenvox_library(lib_e)\n", "trelk/a/CMakeLists.txt": "add_library(a)\n"},
             None,
             "trelk/e: declares a library, but the build leaves it out: cmake/layers.txt does not name the folder"),
            ("a file that the build lists but that is gone",
             None, lambda targets: targets[0]["files"].append("trelk/a/gone.cpp"),
             "trelk/a/gone.cpp: is listed by the build, but missing; configure again"),
        ]
        for name, files, targets, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.findings(files, targets), [expected])

    def test_loading_by_name_allows_the_include_that_linking_would(self):
        def load_instead(targets):
            targets[3]["links"].remove("lib_b")
            targets[3]["loads"].append("lib_b")

        self.assertEqual(self.findings(change_targets=load_instead), [])

    def test_a_table_of_shared_headers_that_disagrees_with_the_tree_is_reported(self):
        rows = SHARED + "| `gone_sys.h` | lib_b | a removed header |\n| `new_sys.h` | lib_z | a stray owner |\n"
        self.assertEqual(self.findings({"trelk/h/new_sys.h": ""}, shared=rows), [
            "trelk/h/README.md: names trelk/h/gone_sys.h, which does not exist",
            "trelk/h/README.md: trelk/h/new_sys.h belongs to lib_z, which has no layer",
        ])

    def test_a_layers_file_that_disagrees_with_the_build_is_reported(self):
        moved = LAYERS.replace("trelk/d\n", "trelk/elsewhere\n") + "3 lib_x trelk/x\nbroken line\n"
        self.assertEqual(self.findings(layers=moved), [
            "cmake/layers.txt:7: cannot read 'broken line'",
            "lib_d: lies in trelk/d, but cmake/layers.txt says trelk/elsewhere",
            "cmake/layers.txt: lib_x is not a library of the build",
        ])


if __name__ == "__main__":
    unittest.main()
