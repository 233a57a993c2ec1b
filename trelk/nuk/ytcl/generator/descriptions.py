"""Reads the description of a Tcl package. An unknown or missing key is an error."""

import tomllib
from dataclasses import dataclass, field


@dataclass
class Argument:
    name: str
    help: str
    type: str
    is_positional: bool
    required: bool = False
    values: list = field(default_factory=list)
    alias_of: str = ""


HELP_OPTIONS = [
    Argument("h", "Shows the usage in one line", "NO_ARG", False),
    Argument("help", "Shows the short help", "NO_ARG", False),
    Argument("long_help", "Shows the long help", "NO_ARG", False),
]


@dataclass
class Command:
    name: str
    package: str
    summary: str
    details: str
    example: str
    options: list = field(default_factory=list)
    positionals: list = field(default_factory=list)
    exclusive_groups: list = field(default_factory=list)
    required_groups: list = field(default_factory=list)
    topics: dict = field(default_factory=dict)

    def __post_init__(self):
        self.options = [Argument(**{"type": "NO_ARG", **entry}, is_positional=False) for entry in self.options]
        self.positionals = [Argument(**{"type": "ONE_ARG", **entry}, is_positional=True) for entry in self.positionals]

    @property
    def arguments(self):
        return self.options + self.positionals

    @property
    def values(self):
        return [value for argument in self.arguments for value in argument.values]


@dataclass
class Package:
    name: str
    version: str
    summary: str
    executables: list
    commands: list
    always_loaded: bool = False
    script: str = ""

    def __post_init__(self):
        self.commands = [Command(name, self.name, **entry) for name, entry in self.commands.items()]

    @property
    def long_name(self):
        return f"::brenvox::{self.name}"


def read_package(path):
    with path.open("rb") as file:
        return Package(path.stem, **tomllib.load(file))
