"""Prints the rows that a keyword keeps, of an indented tree on standard input."""
import fnmatch
import re
import sys


def matches(keyword, text):
    keyword, text = keyword.lower(), text.lower()
    if keyword.startswith('"'):
        return keyword[1:-1] in text
    if "*" in keyword:
        return fnmatch.fnmatchcase(text, f"*{keyword}*")
    if " " in keyword:
        return all(word in text for word in keyword.split())
    return re.search(keyword, text) is not None


lines = sys.stdin.read().splitlines()
path, matching, kept = [], set(), set()
for row, line in enumerate(lines):
    path[(len(line) - len(line.lstrip())) // 2:] = [row]
    if matches(sys.argv[1], line.strip()):
        matching.add(row)
    if matching.intersection(path):
        kept.update(path)
print("\n".join(lines[row].strip() for row in sorted(kept)), end="")
