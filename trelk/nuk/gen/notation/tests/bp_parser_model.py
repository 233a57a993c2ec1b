"""Prints seeded random conditions with the prefix form and the errors that a plainly recursive writer gives them.

Each line holds three fields, each the bytes of a text in hexadecimal behind an "x": the condition, its prefix form
and its error texts.
"""

import random

UNBALANCED = "Unbalanced parenthesis\n"
UNMATCHED = "Parse Error: Unmatched parenthesis in equation\n"
EMPTY_GROUP = "Parse Error: No subexpression within parentheses\n"
BAD_SYMBOLS = "Parse Error: Bad symbol(s) after terminal in equation\n"
BAD_TERM = "Parse Error: Bad term in equation\n"
ILLEGAL_TIME = "Illegal use of time\n"
MISSING_LEFT = "Missing left hand side of equation\n"
MISSING_RIGHT = "Missing right hand side of equation\n"

SINGLES = {"(": "open", ")": "close", "=": "equal", ">": "greater", "<": "less", "~": "not"}
WORDS = {"or": "LOGICAL_OR(", "and": "LOGICAL_AND(", "equal": "EQUAL_TO(", "greater": "GREATER_THAN(",
         "less": "LESS_THAN("}
TIME_WORDS = {"equal": "TIME_EQ(", "greater": "TIME_GT(", "less": "TIME_LT("}
LOOSEST_FIRST = ["and", "equal", "greater", "less"]  # "or" is taken where it is met


def is_letter(c):
    return c.isascii() and c.isalpha()


def term(text):
    if text == "&&":
        return ("and", "")
    if text == "||":
        return ("or", "")
    if text.lower() == "time":
        return ("time", "")
    if is_letter(text[0]) or text[0] == "|":
        return ("hpath", text)
    return ("value" if is_letter(text[-1]) else "bus", text)


def tokenize(text):
    tokens = []
    pending = ""
    for c in text:
        if not 33 <= ord(c) <= 126:
            continue
        if c in SINGLES:
            if pending:
                tokens.append(term(pending))
            pending = ""
            tokens.append((SINGLES[c], ""))
            continue
        pending += c
        if pending in ("&&", "||"):
            tokens.append(term(pending))
            pending = ""
    if pending:
        tokens.append(term(pending))
    return tokens


def translate(text):
    tokens = tokenize(text)
    output = []
    errors = []

    def write_operand(low, high):
        kind, text = tokens[low]
        if kind == "not":
            output.append("NOT(")
            write_right_side(low + 1, high)
            output.append(")")
        elif kind == "open":
            if tokens[high - 1][0] != "close":
                errors.append(UNMATCHED)
            if high - low == 2:
                errors.append(EMPTY_GROUP)
            write(low + 1, high - 1)
        else:
            if high - low > 1:
                errors.append(BAD_SYMBOLS)
            if kind == "time":
                errors.append(ILLEGAL_TIME)
            output.append({"hpath": f"HPATH({text})", "value": text, "bus": f"BUS({text})"}.get(kind, ""))

    def write_right_side(low, high):
        if low >= high:
            errors.append(MISSING_RIGHT)
        write(low, high)

    def write(low, high):
        depth = 0
        first = {}
        split = None
        for place in range(low, high):
            kind = tokens[place][0]
            depth += (kind == "open") - (kind == "close")
            if depth < 0:
                errors.append(UNBALANCED)
                return
            if depth == 0 and kind == "or":
                split = place
                break
            if depth == 0 and kind in WORDS:
                first.setdefault(kind, place)
        if split is None and not first:
            if low < high:
                write_operand(low, high)
            return
        if split is None:
            if depth != 0:
                errors.extend([UNBALANCED, BAD_TERM])
                return
            split = next(first[kind] for kind in LOOSEST_FIRST if kind in first)
        kind = tokens[split][0]
        if split == low + 1 and tokens[low][0] == "time":
            if kind in TIME_WORDS:
                output.append(TIME_WORDS[kind])
            else:
                errors.append(ILLEGAL_TIME)
        elif split == low:
            errors.append(MISSING_LEFT)
            return
        else:
            output.append(WORDS[kind])
            write(low, split)
            output.append(",")
        write_right_side(split + 1, high)
        output.append(")")

    write(0, len(tokens))
    return "".join(output), "".join(errors)


def field(text):
    return "x" + text.encode().hex()


PIECES = ["(", ")", "((", "))", "=", "<", ">", "~", "&&", "||", "&", "|", " ", "a", "top|b", "x1", "5ns", "1",
          "4'b01", "time", "TIME"]

random.seed(1)
for _ in range(20000):
    condition = "".join(random.choices(PIECES, k=random.randrange(17)))
    print(field(condition), *map(field, translate(condition)))
