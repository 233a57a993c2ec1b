"""The C++ enumerations and argument definitions of a library's Tcl commands."""

import re
from string import Template

from descriptions import HELP_OPTIONS

HEADER = Template("""\
// Generated from the descriptions of the library's Tcl packages. Do not edit.
#pragma once

#include "trelk/nuk/ytcl/args/ytcl_cmd.h"

struct YTCL_CALLBACK;

enum ${P}_AUTO_ARGUMENT_ENUM : int32_t {
    ${P}_UNKNOWN_ARGUMENT = 0,
${argument_enumerators}    ${P}_NO_ARGUMENT
};

enum ${P}_AUTO_VALUE_ENUM : int32_t {
    ${P}_UNKNOWN_VALUE = 0,
${value_enumerators}    ${P}_NO_VALUE
};

enum ${P}_AUTO_COMMAND_ENUM {
${command_enumerators}};

// Built on first use, on the interpreter's thread, and kept for the life of the process.
const YTCL_CMD* ${p}_get_command_model(${P}_AUTO_COMMAND_ENUM command);

// Parses one call of a command; `words` are its texts or its Tcl values.
template <class WORD>
int ${p}_process_arguments(${P}_AUTO_COMMAND_ENUM command, YTCL_ARGS& args, bool* help_displayed, int count,
                           const WORD* words) {
    return args.process_tcl_command_arguments(${p}_get_command_model(command), help_displayed, count, words);
}

// Each creates a package's commands in the process interpreter, provides the package and returns a Tcl code.
${provide_declarations}""")

SOURCE = Template("""\
// Generated from the descriptions of the library's Tcl packages. Do not edit.
#include "${folder}/${p}_tcl_args_auto.h"

#include <cstring>
#include <iterator>

#include "trelk/nuk/err/err_check.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"

namespace {

const char* const ARGUMENT_NAMES[] = {"", ${argument_names}};
const char* const VALUE_NAMES[] = {"", ${value_names}};

const char* get_argument_name(int argument) {
    ERR_CHECK_TAGGED_TEXT("${P}", argument > 0 && argument < ${P}_NO_ARGUMENT,
                          "The calling function has passed an illegal ${P}_AUTO_ARGUMENT_ENUM");
    return ARGUMENT_NAMES[argument];
}

template <${P}_AUTO_COMMAND_ENUM COMMAND>
int get_argument_enum(const char* name);

[[maybe_unused]] const char* get_value_name(int value) {
    ERR_CHECK_TAGGED_TEXT("${P}", value > 0 && value < ${P}_NO_VALUE,
                          "The calling function has passed an illegal ${P}_AUTO_VALUE_ENUM");
    return VALUE_NAMES[value];
}

[[maybe_unused]] int get_value_enum(const char* text) {
    if (text == nullptr || *text == '\\0') {
        return ${P}_NO_VALUE;
    }
    for (int value = 1; value < ${P}_NO_VALUE; ++value) {
        if (std::strcmp(text, VALUE_NAMES[value]) == 0) {
            return value;
        }
    }
    return ${P}_UNKNOWN_VALUE;
}

${tables}
const YTCL_CMD_DEFINITION DEFINITIONS[] = {
${definitions}};

template <${P}_AUTO_COMMAND_ENUM COMMAND>
int get_argument_enum(const char* name) {
    return name == nullptr || *name == '\\0' ? ${P}_NO_ARGUMENT : ytcl_find_option(DEFINITIONS[COMMAND], name);
}

}  // namespace

const YTCL_CMD* ${p}_get_command_model(${P}_AUTO_COMMAND_ENUM command) {
    // Never freed: commands can still run while the interpreter is deleted at exit.
    static const YTCL_CMD* models[std::size(DEFINITIONS)];
    if (models[command] == nullptr) {
        models[command] = new YTCL_CMD(&DEFINITIONS[command]);
    }
    return models[command];
}
${provide_definitions}""")

PROVIDE = Template("""
int ${p}_provide_${name}_package(YTCL_CALLBACK* commands) {
    // Asked for first, because setting up a new interpreter would close the package's set-up.
    Tcl_Interp* interp = ytcl_get_interpreter();
    ERR_CHECK_TAGGED_TEXT("${P}", interp != nullptr, "A Tcl interpreter must exist before registering ${long_name}!");
    ytcl_begin_package_setup("${long_name}", "${version}", nullptr, nullptr, false);
    ytcl_register_callbacks(commands);
    ytcl_end_package_setup();
    return Tcl_PkgProvideEx(interp, "${long_name}", "${version}", nullptr);
}
""")


def identifier(name):
    return re.sub(r"\W+", "_", name).upper()


def boolean(value):
    return "true" if value else "false"


class Sources:
    def __init__(self, folder, packages):
        self.folder = folder
        self.prefix = folder.split("/")[-1]
        self.packages = packages
        self.commands = [command for package in packages for command in package.commands]
        self.tables = []

    def enumerator(self, kind, name):
        return f"{self.prefix.upper()}_{kind}_{identifier(name)}"

    def add_table(self, element_type, elements):
        """Defines an array, with a zeroed element at its end, and returns its name."""
        name = f"TABLE_{len(self.tables)}"
        self.tables.append(f"{element_type} const {name}[] = {{{', '.join([*elements, '{}'])}}};\n")
        return name

    def enumerator_table(self, kind, names):
        return self.add_table("int32_t", [self.enumerator(kind, name) for name in names]) if names else "nullptr"

    def group_table(self, groups):
        if not groups:
            return "nullptr"
        return self.add_table("const int32_t*", [self.enumerator_table("ARG", group) for group in groups])

    def argument_definition(self, argument):
        fields = [
            self.enumerator("ARG", argument.name),
            f"YTCL_ARGS::{argument.type}",
            boolean(argument.is_positional),
            boolean(not argument.required),
            self.enumerator_table("VALUE", argument.values),
            self.enumerator("ARG", argument.alias_of) if argument.alias_of else "0",
        ]
        return f"\n    {{{', '.join(fields)}}}"

    def command_definition(self, command):
        fields = [
            f'"{command.package}"',
            f'"{command.name}"',
            "get_argument_name",
            f"get_argument_enum<{self.enumerator('CMD', command.name)}>",
            "get_value_name, get_value_enum" if command.values else "nullptr, nullptr",
            self.add_table("YTCL_ARGUMENT_DEFINITION", [self.argument_definition(each) for each in command.arguments]),
            self.group_table(command.exclusive_groups),
            self.group_table(command.required_groups),
        ]
        return f"    {{{', '.join(fields)}}},\n"

    def files(self):
        """The texts of the header and the source by their names."""
        arguments = [option.name for option in HELP_OPTIONS]
        arguments += sorted({argument.name for command in self.commands for argument in command.arguments})
        values = sorted({value for command in self.commands for value in command.values})
        definitions = "".join(self.command_definition(command) for command in self.commands)
        prefixes = {"p": self.prefix, "P": self.prefix.upper()}

        def enumerators(kind, names):
            return "".join(f"    {self.enumerator(kind, name)},\n" for name in names)

        header = HEADER.substitute(
            prefixes,
            argument_enumerators=enumerators("ARG", arguments),
            value_enumerators=enumerators("VALUE", values),
            command_enumerators=enumerators("CMD", [command.name for command in self.commands]),
            provide_declarations="".join(f"int {self.prefix}_provide_{package.name}_package(YTCL_CALLBACK* commands);\n"
                                         for package in self.packages))
        source = SOURCE.substitute(
            prefixes,
            folder=self.folder,
            argument_names=", ".join(f'"{name}"' for name in arguments),
            value_names=", ".join(f'"{name}"' for name in values),
            tables="".join(self.tables),
            definitions=definitions,
            provide_definitions="".join(
                PROVIDE.substitute(prefixes, name=package.name, long_name=package.long_name, version=package.version)
                for package in self.packages))
        return {f"{self.prefix}_tcl_args_auto.h": header, f"{self.prefix}_tcl_args_auto.cpp": source}
