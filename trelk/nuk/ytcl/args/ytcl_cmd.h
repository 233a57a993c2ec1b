// How a Tcl command describes its arguments. Definitions are not written by hand: brenvox_tcl_commands (see
// cmake/BrenvoxTclCommands.cmake) derives them, the help files and the completion data from one table.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "trelk/nuk/ytcl/args/ytcl_args.h"
#include "trelk/nuk/ytcl/ytcl_export.h"

// Every enumeration of argument names begins with these three options, which every command has.
inline constexpr int YTCL_H_OPTION = 1;
inline constexpr int YTCL_HELP_OPTION = 2;
inline constexpr int YTCL_LONG_HELP_OPTION = 3;

struct YTCL_ARGUMENT_DEFINITION {
    int32_t argument_enum;  // 0 ends the table
    YTCL_ARGS::ARG_TYPE type;
    bool is_positional;
    bool is_optional;
    const int32_t* allowed_values;  // value enumerators ended by 0, or null for any value; ONE_ARG only
    int32_t merge_with;             // the option of which this one is an alias, or 0
};

struct YTCL_CMD_DEFINITION {
    const char* package_name;  // the short name, under which the help is found
    const char* command_name;
    const char* (*get_argument_name)(int argument_enum);
    int (*get_argument_enum)(const char* name);     // takes a name or abbreviation without its dash; 0 when unknown
    const char* (*get_value_name)(int value_enum);  // both null for a command without enumerated values
    int (*get_value_enum)(const char* text);        // -1 accepts the text whatever the allowed values are
    const YTCL_ARGUMENT_DEFINITION* arguments;      // positionals in the order in which they are given

    // Null, or a null-terminated list of groups, each ended by 0.
    const int32_t* const* exclusive_groups;  // at most one member may be given
    const int32_t* const* required_groups;   // at least one member must be given
};

struct YTCL_EXPECTED_ARGUMENT {
    int32_t m_name;
    YTCL_ARGS::ARG_TYPE m_type;
    int32_t m_merge_with;
    bool m_is_optional;
};

// The arguments that a command expects, in the form that YTCL_ARGS parses against. Built once and read-only after that.
class YTCL_EXPORT YTCL_CMD {
public:
    // The definition must outlive the object. A malformed one is an internal error.
    explicit YTCL_CMD(const YTCL_CMD_DEFINITION* definition);

    const YTCL_CMD_DEFINITION& definition() const { return *m_definition; }

private:
    friend class YTCL_ARGS_IMPL;

    void add_option(int name, YTCL_ARGS::ARG_TYPE type, int merge_with, bool is_optional);
    void add_positional(int name, YTCL_ARGS::ARG_TYPE type, bool is_optional);

    std::map<int, YTCL_EXPECTED_ARGUMENT> m_expected_options;
    YTCL_ARGS::ARG_TYPE m_expected_positional_type = YTCL_ARGS::NO_ARG;  // MULT_ARG when there are several
    std::vector<YTCL_EXPECTED_ARGUMENT> m_expected_positionals;
    const YTCL_CMD_DEFINITION* m_definition;
};

// The named option of the command that `name` spells out, or else the only one that begins with it; 0 when there is
// no such option. This is the rule behind every generated get_argument_enum.
YTCL_EXPORT int ytcl_find_option(const YTCL_CMD_DEFINITION& definition, const char* name);
