"""Writes each C++ block of the README and of docs/*.md as a translation unit, so that the build compiles them all.

Usage: docs_snippets.py <repository> <output folder>

A block that defines main() is a program and is compiled as it stands. Any other block is taken the way a reader takes
it: its #include lines, then its declarations at file scope (types, functions, messages, registrations) in a namespace
of the block's own, and its statements as the body of a function there. A block without #include lines may use every header of the library that its
page describes; a block with them gets those alone. What a block takes as given (the window, the design being loaded)
is declared in an HTML comment just before it, which a rendered page does not show, after the block's headers:

    <!-- given: QMainWindow window; void write_report(const QString&, FIO_FILE_TYPE); -->

A given may include standard headers and those of lower libraries that the block takes for granted.
"""

import pathlib
import re
import sys

FILE_SCOPE = re.compile(
    r"(struct|class|namespace|template|using|inline|static|typedef|enum|extern)\b|[A-Z_]+_DECLARE\(|"
    r"[A-Z_]+_REGISTER_[A-Z_]+\(|const MSG_ID_REGISTRAR\b")
# A function's definition or declaration: a return type, a name, and parameters that hold no string or number.
FUNCTION = re.compile(r"[\w:<>*& ]+?[\s*&]([\w:]*operator[^\s(]+|[\w:]+)\s*\(([^;\"]*)\)\s*(const\s*)?(override\s*)?[{;]")


def page_library(page: pathlib.Path, layers: dict) -> str | None:
    name = page.stem
    return name if name in layers else None


def read_layers(repository: pathlib.Path) -> dict:
    layers = {}
    for line in (repository / "cmake/layers.txt").read_text().splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[0].isdigit():
            layers[fields[1]] = fields[2]
    return layers


def library_headers(repository: pathlib.Path, library: str, folder: str) -> list[str]:
    """The library's installed headers, with the shared ones that trelk/h/README.md gives it."""
    headers = []
    for header in sorted((repository / folder).rglob("*.h")):
        relative = header.relative_to(repository).as_posix()
        if not re.search(r"/(internal|tests|bench|fuzz)/", relative):
            headers.append(relative)
    table = (repository / "trelk/h/README.md").read_text()
    for shared, owner in re.findall(r"^\| `([^`]+\.h)` \| (\w+) \|", table, re.M):
        if owner == library:
            headers.append(f"trelk/h/{shared}")
    return headers


def chunks(code: str) -> list[str]:
    """Splits code into its top-level pieces: each ends with a ';' or a '}' outside any bracket."""
    pieces, depth, current, quoted = [], 0, [], None
    index = 0
    while index < len(code):
        char = code[index]
        current.append(char)
        if quoted:
            if char == "\\":
                current.append(code[index + 1])
                index += 1
            elif char == quoted:
                quoted = None
        elif code.startswith("//", index):
            end = code.find("\n", index)
            end = len(code) if end < 0 else end
            current.extend(code[index + 1:end])
            index = end - 1
        elif char in "\"'":
            quoted = char
        elif char in "({[":
            depth += 1
        elif char in ")}]":
            depth -= 1
        if depth == 0 and char in ";}" and not quoted:
            rest = code[index + 1:]
            # A trailing comment, an else or a while belongs to the piece that it follows.
            follow = re.match(r"[ \t]*(//[^\n]*)?", rest)
            if char == "}" and re.match(r"\s*(else|while)\b", rest):
                pass
            elif char == "}" and re.match(r"\s*;", rest):
                pass
            else:
                current.extend(follow.group(0))
                index += len(follow.group(0))
                pieces.append("".join(current).strip("\n"))
                current = []
        index += 1
    if "".join(current).strip():
        pieces.append("".join(current).strip("\n"))
    return [piece for piece in pieces if piece.strip()]


def at_file_scope(piece: str) -> bool:
    code = "\n".join(line for line in piece.splitlines() if not line.strip().startswith("//")).strip()
    if FILE_SCOPE.match(code):
        return True
    match = FUNCTION.match(code)
    return bool(match) and not re.match(r"(return|if|for|while|do|else|switch)\b", code) and (
        code.rstrip().endswith("}") or match.group(2).strip() == "" or " " in match.group(2))


def block_parts(block: str, given: str, name: str) -> tuple[list[str], list[str]]:
    """The block's includes (its own and its given's), and the rest: its code at file scope, in a namespace of its own,
    or as a program."""
    lines = block.splitlines() + [""]
    given_lines = given.splitlines()
    includes = [line for line in given_lines + lines if line.startswith("#include")]
    given = "\n".join(line for line in given_lines if not line.startswith("#include"))
    code = "\n".join(line for line in lines if not line.startswith("#include"))
    if re.search(r"\bint main\(", code):
        return includes, [given, code]
    out, body = [f"namespace {name} {{", given], []
    for piece in chunks(code):
        (out if at_file_scope(piece) else body).append(piece)
    out += [f"[[maybe_unused]] static bool run() {{"] + ["    " + line for line in "\n".join(body).splitlines()]
    out += ["    return true;", "}", f"}}  // namespace {name}"]
    return includes, out


def write(unit: pathlib.Path, includes: list[str], parts: list[str], written: set) -> None:
    header = "// Generated from the documentation; a failure here is a page that no longer matches its headers."
    content = "\n".join([header] + list(dict.fromkeys(includes)) + [""] + parts) + "\n"
    if not unit.exists() or unit.read_text() != content:
        unit.write_text(content)
    written.add(unit.name)


def indented_code(text: str) -> list[int]:
    """The first lines of the blocks that a page indents instead of fencing, and that hold statements: those would go
    uncompiled. A block indented under an item of a list belongs to the item."""
    found, lines, fenced, in_list = [], text.splitlines(), False, False
    for number, line in enumerate(lines):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            continue
        if re.match(r"\s*([-*+]|\d+\.) ", line):
            in_list = True
        elif line and not line[0].isspace():
            in_list = False
        starts = line.startswith("    ") and number > 0 and not lines[number - 1].strip()
        if starts and not in_list:
            block = []
            for following in lines[number:]:
                if following.strip() and not following.startswith("    "):
                    break
                block.append(following)
            if any(re.search(r";\s*(//.*)?$", code) for code in block):
                found.append(number + 1)
    return found


def main() -> int:
    repository, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    layers = read_layers(repository)
    output.mkdir(parents=True, exist_ok=True)
    written = set()
    unfenced = []
    for page in [repository / "README.md"] + sorted((repository / "docs").glob("*.md")):
        text = page.read_text()
        unfenced += [f"{page.relative_to(repository)}:{line}" for line in indented_code(text)]
        library = page_library(page, layers)
        headers = library_headers(repository, library, layers[library]) if library else []
        # The blocks that name no header share one unit with the page's headers, which are the costly part; each
        # block that names its headers is a unit of its own, so that no other block's headers help it.
        shared_includes, shared_parts = [f'#include "{header}"' for header in headers], []
        for number, match in enumerate(re.finditer(r"(?:<!-- given:(.*?)-->\n)?```cpp\n(.*?)```", text, re.S), 1):
            name = re.sub(r"\W", "_", f"{page.stem}_{number}")
            block, given = match.group(2), (match.group(1) or "").strip()
            includes, parts = block_parts(block, given, name)
            if any(line.startswith("#include") for line in block.splitlines()):
                write(output / f"{name}.cpp", includes, parts, written)
            else:
                shared_includes += includes
                shared_parts += parts
        if shared_parts:
            write(output / (re.sub(r"\W", "_", page.stem) + ".cpp"), shared_includes, shared_parts, written)
    for stale in output.glob("*.cpp"):
        if stale.name not in written:
            stale.unlink()
    if unfenced:
        print("code indented instead of fenced as ```cpp, which would not be compiled: " + ", ".join(unfenced),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
