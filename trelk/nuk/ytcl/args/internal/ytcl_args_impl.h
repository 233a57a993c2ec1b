#pragma once

#include <list>
#include <map>
#include <optional>
#include <string>

#include "trelk/nuk/ytcl/args/ytcl_cmd.h"

// What is wrong with a call, in words for the user; nothing when all is well.
using YTCL_COMPLAINT = std::optional<std::string>;

// Empty for a type that is no integer, and for a text that suits the type.
YTCL_COMPLAINT ytcl_check_integer(YTCL_ARGS::ARG_TYPE type, const char* text, bool is_positional, const char* name);

// The state behind a YTCL_ARGS. The Tcl values are recorded only when the call came as values.
class YTCL_ARGS_IMPL {
public:
    // Either `argv` or `objv` holds the words; `argc` leaves out the first.
    int parse(const YTCL_CMD* cmd, bool* help_displayed, int argc, const char* const argv[], Tcl_Obj* const objv[]);

    bool option_exists(int name) const;

    // The word given for a positional, or `absent`. `words` is one of the two lists of positionals.
    template <class VALUE>
    VALUE find_positional(const std::list<VALUE>& words, int positional_name, VALUE absent) const;

    void check_single_list_positional() const;

private:
    friend class YTCL_ARGS;

    struct WORD {
        const char* text;
        Tcl_Obj* obj;
    };

    struct SCAN {
        int option = 0;  // the one that the next value belongs to
        YTCL_ARGS::ARG_TYPE arg_type = YTCL_ARGS::NO_ARG;
        bool awaiting_value = false;
        bool collecting = false;
    };

    // Sorting the words.
    YTCL_COMPLAINT scan_word(SCAN& scan, WORD word);
    YTCL_COMPLAINT scan_option(SCAN& scan, const YTCL_EXPECTED_ARGUMENT& option, WORD word);
    YTCL_COMPLAINT scan_plain_word(SCAN& scan, WORD word);
    bool place_dash_word(const SCAN& scan, WORD word);
    const YTCL_EXPECTED_ARGUMENT& resolve_aliases(const YTCL_EXPECTED_ARGUMENT& option);
    void add_awaited_value(const SCAN& scan, WORD word);
    void add_value(int option, WORD word);
    void add_positional(WORD word);

    // Judging the outcome.
    YTCL_COMPLAINT check() const;
    YTCL_COMPLAINT check_required_options() const;
    YTCL_COMPLAINT check_option_values() const;
    YTCL_COMPLAINT check_integer_options() const;
    YTCL_COMPLAINT check_surplus_positionals() const;
    YTCL_COMPLAINT check_missing_positionals() const;
    YTCL_COMPLAINT check_integer_positionals() const;
    YTCL_COMPLAINT check_exclusive_groups() const;
    YTCL_COMPLAINT check_required_groups() const;
    YTCL_COMPLAINT check_allowed_values() const;
    YTCL_COMPLAINT check_allowed_value(const YTCL_ARGUMENT_DEFINITION& entry, const char* value) const;
    std::string describe_conflict(int first, int second) const;
    const YTCL_EXPECTED_ARGUMENT& expected_option(int name) const;
    const char* enumerated_word(const YTCL_ARGUMENT_DEFINITION& entry) const;
    bool is_only_positional(int name) const;
    bool is_given(int name) const;
    std::string option_text(int name) const;
    std::string positional_text(int name) const;

    int conclude(const YTCL_COMPLAINT& complaint, bool* help_displayed) const;

    const YTCL_CMD* m_cmd = nullptr;
    const YTCL_CMD_DEFINITION* m_definition = nullptr;
    std::map<int, std::list<const char*>> m_actual_options;  // under the enumerator that the aliases lead to
    std::map<int, std::list<Tcl_Obj*>> m_actual_options_tcl_objs;
    std::map<int, std::list<int>> m_actual_aliases;
    std::list<const char*> m_actual_positionals;
    std::list<Tcl_Obj*> m_actual_positionals_tcl_objs;
    bool m_enum_checker_enabled = true;
};
