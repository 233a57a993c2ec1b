#pragma once

#include <tcl.h>

#include <cstdint>
#include <list>
#include <memory>

#include "trelk/nuk/ytcl/ytcl_export.h"

class YTCL_ARGS_IMPL;
class YTCL_CMD;

// The words of one call of a Tcl command, sorted into named options and positional arguments.
//
//     YTCL_ARGS args;
//     bool help_displayed = false;
//     const int code = args.process_tcl_command_arguments(&model, &help_displayed, argc, argv);
//     if (code != TCL_OK || help_displayed) {
//         return code;
//     }
//     const char* file = args.get_one_arg_option(APP_ARG_FILE);
//
// Arguments are named by the enumerators of the command's definition. Nothing is copied: texts and Tcl values are the
// call's own and last as long as the command procedure runs; lists belong to this object. The parse has rejected every
// mistake of the user, so a getter that does not suit the argument is an internal error.
// Use it on the interpreter's thread.
class YTCL_EXPORT YTCL_ARGS {
public:
    enum ARG_TYPE : int32_t {
        NO_ARG = 0,            // a flag; never a positional
        ONE_ARG = 1,           // one text, checked against the allowed values if there are any
        OPTIONAL_ONE_ARG = 2,  // one text that may be left out
        INT_ARG = 3,
        UINT_ARG = 4,
        MULT_ARG = 5,         // every word up to the next option
        STRICT_MULT_ARG = 6,  // one text for each time the option is given
    };

    YTCL_ARGS();
    ~YTCL_ARGS();

    YTCL_ARGS(const YTCL_ARGS&) = delete;
    YTCL_ARGS& operator=(const YTCL_ARGS&) = delete;

    // Makes a later parse accept values outside an argument's allowed values.
    void disable_enum_checker();

    // Parses the words after the first. A mistake gives TCL_ERROR, with an explanation and the command's usage as the
    // process interpreter's result. -h, -help and -long_help give TCL_OK with the help as the result, and set
    // `*help_displayed`; a flag that is set on entry asks for the long help.
    int process_tcl_command_arguments(const YTCL_CMD* cmd, bool* help_displayed, int argc, const char* const argv[]);
    int process_tcl_command_arguments(const YTCL_CMD* cmd, bool* help_displayed, int objc, Tcl_Obj* const objv[]);

    // Whether the command has such a named option. The other getters of named options require that it does.
    bool option_exists(int option_name) const;

    bool is_option_specified_by_user(int option_name) const;
    bool get_no_arg_option(int option_name) const;

    // "" when the option, or its value, was not given.
    const char* get_one_arg_option(int option_name) const;

    // 0, with `*user_specified` false, when the text is empty.
    int get_int_arg_option(int option_name, bool* user_specified) const;
    unsigned int get_uint_arg_option(int option_name, bool* user_specified) const;

    // What the definition's get_value_enum makes of the text.
    int get_enum_arg_option(int option_name) const;

    // Null when the option was not given; the Tcl values are also null after a parse of plain texts.
    std::list<const char*>* get_mult_arg_option(int option_name) const;
    Tcl_Obj* get_tcl_obj_one_arg_option(int option_name) const;
    std::list<Tcl_Obj*>* get_tcl_obj_mult_arg_option(int option_name) const;

    // The aliases through which the user reached the option, in order, or null; and the first of them, or 0.
    const std::list<int>* get_alias_enum_mult_arg_option(int option_enum) const;
    int get_actual_alias_enum_arg_option(int option_enum) const;

    // The same for positional arguments. A command's only positional is found under any enumerator.
    const char* get_one_arg_pos_option(int positional_name) const;
    Tcl_Obj* get_tcl_obj_one_arg_pos_option(int positional_name) const;
    int get_int_arg_pos_option(bool* user_specified, int positional_name) const;
    unsigned int get_uint_arg_pos_option(bool* user_specified, int positional_name) const;
    int get_enum_arg_pos_option(int positional_name) const;

    // All words of a command whose only positional takes several. Never null.
    std::list<const char*>* get_mult_arg_pos_option() const;
    std::list<Tcl_Obj*>* get_tcl_obj_mult_arg_pos_option() const;

private:
    YTCL_ARGS_IMPL& impl() const;

    std::unique_ptr<YTCL_ARGS_IMPL> m_impl;
};

// Whether the type takes a single value: a text, an optional text or an integer.
YTCL_EXPORT bool ytcl_is_one_arg_type(YTCL_ARGS::ARG_TYPE type);

// The command whose arguments were parsed last; "" before the first.
YTCL_EXPORT const char* ytcl_get_last_command_name();
