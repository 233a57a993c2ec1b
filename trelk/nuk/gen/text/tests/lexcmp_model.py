"""Prints seeded random pairs of names with their order under the three number-aware comparisons."""

import random
import re


def sign(a, b):
    return (a > b) - (a < b)


def tokens(text):
    return re.findall(r"[0-9]+|.", text)


def natural(a, b):
    for x, y in zip(tokens(a), tokens(b)):
        if x != y:
            return sign((int(x), len(x)), (int(y), len(y))) if (x + y).isdigit() else sign(x[0], y[0])
    return sign(len(a), len(b))


def signed_key(text):
    factor = -1 if text.startswith("-") else 1
    return [(1, factor * int(t), len(t)) if t.isdigit() else (0, ord(t)) for t in tokens(text.removeprefix("-"))]


def pieces():
    return "".join(random.choices(["0", "00", "1", "9", "3000000000", "a", "A", "_", "-"], k=random.randrange(5)))


random.seed(1)
for _ in range(20000):
    shared = pieces()
    a, b = (random.choice(["", "-"]) + shared + pieces() for _ in range(2))
    print(f'"{a}" "{b}"', natural(a, b), natural(a.lower(), b.lower()), sign(signed_key(a), signed_key(b)))
