"""Prints random filter expressions over a = 1, b = 2.5 and c = "clk", each after the 0 or 1 that Python makes of it."""
import fnmatch
import random

NUMBERS = {"a": 1, "b": 2.5}


def comparison():
    name = random.choice("abcd")
    if name in NUMBERS:
        op = random.choice(["==", "!=", "<", "<=", ">", ">="])
        value = random.choice(["1", "-1", "2.5", "3.", "-0.5"])
        truth = eval(f"{NUMBERS[name]} {op} {value}")
    else:
        op = random.choice(["==", "=~", "!=", "!~"])
        value = random.choice(["clk", "c*", '"?lk"', "x*", '"c k"'])
        truth = name == "c" and fnmatch.fnmatchcase("clk", value.strip('"')) == (op[0] == "=")
    return random.choice(["", "@"]) + random.choice(["", " ", "\t"]).join([name, op, value]), str(truth)


def expression(depth):
    """The text of a filter and the same in Python."""
    choice = random.random() if depth else 1
    if choice < 0.15:
        text, python = expression(depth - 1)
        return f"!{text}", f"not ({python})"
    if choice < 0.4:
        text, python = expression(depth - 1)
        text, python = f"({text})", f"({python})"
    else:
        text, python = comparison()
    if depth and random.random() < 0.6:
        word, symbol = random.choice([("and", "&&"), ("or", "||")])
        rest, python_rest = expression(depth - 1)
        text += random.choice([f" {word} ", f" {word.upper()} ", f" {symbol} ", symbol]) + rest
        python += f" {word} {python_rest}"
    return text, python


random.seed(1)
for _ in range(3000):
    text, python = expression(5)
    print(int(eval(python)), text)
