"""The scripts, help files and completion data of a Tcl package."""

import textwrap

from descriptions import HELP_OPTIONS

WIDTH = 100
INDENT = "    "


def text_of(lines):
    return "".join(f"{line}\n" for line in lines)


def marked(depth, name, lines):
    """The lines between the markers <name> and </name>, written with `depth` angle brackets."""
    return ["<" * depth + name + ">" * depth, *lines, "<" * depth + "/" + name + ">" * depth]


def section(name, lines):
    return marked(3, f"{name}_section", lines)


def versioned(package, lines):
    return marked(4, "versions", [package.version]) + marked(4, package.version, lines)


def paragraph(text, indent=""):
    return textwrap.wrap(" ".join(text.split()), WIDTH, initial_indent=indent, subsequent_indent=indent,
                         break_on_hyphens=False)


def verbatim(text):
    return textwrap.indent(text, INDENT).splitlines()


def table(rows):
    width = max(len(term) for term, _ in rows)
    return [f"{INDENT}{term:<{width}}  {meaning}" for term, meaning in rows]


def synopsis(argument):
    choices = "|".join(argument.values)
    several = "..." if argument.type == "MULT_ARG" else ""
    if argument.is_positional:
        return f"<{choices or argument.name}>{several}"
    if argument.type == "NO_ARG":
        return f"-{argument.name}"
    value = f"<{choices or ('integer' if 'INT' in argument.type else 'value')}>{several}"
    return f"-{argument.name} [{value}]" if argument.type == "OPTIONAL_ONE_ARG" else f"-{argument.name} {value}"


def usage(command):
    words = [synopsis(argument) if argument.required else f"[{synopsis(argument)}]" for argument in command.arguments]
    return " ".join(["Usage:", command.name, "[-h | -help] [-long_help]", *words])


def group_rules(command):
    synopses = {argument.name: synopsis(argument).split(" ")[0] for argument in command.options}
    rules = []
    for group in command.exclusive_groups:
        rules.append(("exactly" if group in command.required_groups else "at most", group))
    rules += [("at least", group) for group in command.required_groups if group not in command.exclusive_groups]
    lines = []
    for count, group in rules:
        members = ", ".join(synopses.get(name, f"<{name}>") for name in group)
        lines += paragraph(f"Give {count} one of {members}.", INDENT)
    return ["", *lines] if lines else []


def command_help(command):
    rows = [(synopsis(argument), argument.help) for argument in command.arguments + HELP_OPTIONS]
    long_help = ["", "Description:", *paragraph(command.details, INDENT), "", "Example:", *verbatim(command.example)]
    blocks = {argument.name: argument.help for argument in command.arguments} | command.topics
    return marked(1, command.name, [
        # Lying in both sections keeps this line out of the short and the long help, which have the next one.
        *section("long_help", section("quick_usage_only", [usage(command)])),
        *section("usage_only", [usage(command)]),
        "",
        command.summary,
        "",
        *table(rows),
        *group_rules(command),
        *section("long_help", long_help),
        *section("argument_help", [line for name, text in blocks.items() for line in marked(2, name, text.splitlines())]),
    ])


def package_help(package):
    rows = sorted((command.name, command.summary) for command in package.commands)
    return [f"Package {package.long_name} {package.version}", "", *paragraph(package.summary), "", "Commands:",
            *table(rows), "", 'Type "help <command name>" for more about a command.']


def declaration(package):
    # A second "load" of a static package does nothing, so the script provides the package itself.
    package_and_version = f"{package.long_name} {package.version}"
    return (f"package ifneeded {package_and_version} "
            f"{{load {{}} {package.name.capitalize()}; package provide {package_and_version}}}")


def installation_files(package):
    """The files' texts by their paths under common/tcl."""
    commands = package.commands
    start_up = [declaration(package), *package.script.splitlines()]
    if package.always_loaded:
        start_up.append(f"package require {package.long_name}")
    init = f"internal/init/{package.name}"
    completion = f"auto_completion/{package.name}"
    files = {
        f"{init}.pkg_info": start_up,
        f"{init}.tcl": [declaration(package)],
        f"{init}.exe_info": marked(1, "executables", package.executables)
        + marked(1, "commands", [command.name for command in commands]),
        f"{init}.hlp": versioned(package, package_help(package)),
        f"{init}.cmds.hlp": versioned(package, [line for command in commands for line in command_help(command)]),
        f"{completion}.cmds": sorted(command.name for command in commands),
        f"{completion}.options": sorted({option.name for command in commands for option in command.options + HELP_OPTIONS}),
        f"{completion}.enums": sorted({value for command in commands for value in command.values}),
    }
    return {path: text_of(lines) for path, lines in files.items()}
