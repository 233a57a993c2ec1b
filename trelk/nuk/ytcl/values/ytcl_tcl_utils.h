// Conveniences for command procedures: Tcl lists to and from vectors, internal commands and completion.
// Call them on the interpreter's thread.
#pragma once

#include <tcl.h>

#include <list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "trelk/nuk/ytcl/ytcl_export.h"

struct YTCL_CALLBACK;

// Each returns a new list to which nobody holds a reference yet. A pair becomes a list of two.
YTCL_EXPORT Tcl_Obj* ytcl_vector_to_tcl_list(Tcl_Interp* interp, const std::vector<int>& values);
YTCL_EXPORT Tcl_Obj* ytcl_vector_to_tcl_list(Tcl_Interp* interp, const std::vector<std::string>& values);
YTCL_EXPORT Tcl_Obj* ytcl_vector_to_tcl_list(Tcl_Interp* interp, const std::vector<std::pair<int, int>>& values);
YTCL_EXPORT Tcl_Obj* ytcl_vector_to_tcl_list(Tcl_Interp* interp, const std::vector<std::tuple<int, int>>& values);
YTCL_EXPORT Tcl_Obj* ytcl_create_length_string_pair(Tcl_Interp* interp, int length, const std::string& text);

// `list` must be an unshared list; anything else is an internal error.
YTCL_EXPORT void ytcl_add_obj_to_tcl_list(Tcl_Interp* interp, Tcl_Obj* list, Tcl_Obj* element);

// Read the elements of a list; the flag tells success. Empty texts are passed over. On failure the interpreter's result
// is Tcl's complaint about the list or one of the caller's printf formats:
//   element_error  receives the text of the element that is no integer
//   count_error    receives two integers: the number of values expected and the number found
// A null `obj` fails too: silently for integers, with `count_error` for texts.
YTCL_EXPORT std::tuple<bool, std::vector<int>> ytcl_tcl_get_mult_int_from_tcl_obj(Tcl_Interp* interp, Tcl_Obj* obj,
                                                                                  const char* element_error);
YTCL_EXPORT std::tuple<bool, std::vector<std::string>> ytcl_tcl_get_mult_string_from_tcl_obj(Tcl_Interp* interp,
                                                                                             Tcl_Obj* obj,
                                                                                             const char* count_error);
YTCL_EXPORT std::tuple<bool, int> ytcl_tcl_get_single_int_from_tcl_obj(Tcl_Interp* interp, Tcl_Obj* obj,
                                                                       const char* count_error,
                                                                       const char* element_error);
YTCL_EXPORT std::tuple<bool, std::string> ytcl_tcl_get_single_string_from_tcl_obj(Tcl_Interp* interp, Tcl_Obj* obj,
                                                                                  const char* count_error);

// Fills the empty list `mult_arg` with the elements of a list text, null for an empty one, and returns a Tcl code.
// The texts stay valid, and their memory taken, for the rest of the process.
YTCL_EXPORT int ytcl_split_list(Tcl_Interp* interp, const char* text, std::list<const char*>* mult_arg);

// For commands that the user did not type: a failure goes to the debug messages and leaves the result empty.
// Without an interpreter nothing runs, which counts as success.
YTCL_EXPORT bool ytcl_run_internal_tcl_cmd(Tcl_Interp* interp, const std::string& command, bool reset_result);
YTCL_EXPORT bool ytcl_require_tcl_package(Tcl_Interp* interp, const std::string& package);

// The command's result, or `default_value` when it did not run, failed or gave no integer.
YTCL_EXPORT int ytcl_run_internal_tcl_cmd_get_int_result(Tcl_Interp* interp, const std::string& command,
                                                         int default_value);

YTCL_EXPORT void ytcl_add_commands_for_auto_complete(const std::vector<std::string>& names);

// Replace `matches` by the completions of `prefix` and tell whether there are any: the known words that are commands of
// the process interpreter, or the known options. An option's prefix is given without the dash and answered with it.
YTCL_EXPORT bool ytcl_get_match_commands(const std::string& prefix, std::vector<std::string>& matches);
YTCL_EXPORT bool ytcl_get_match_options(const std::string& prefix, std::vector<std::string>& matches);

// A static instance registers a command table when its library is loaded. The table must last as long as the process.
class YTCL_EXPORT YTCL_CALLBACK_REGISTRAR {
public:
    explicit YTCL_CALLBACK_REGISTRAR(YTCL_CALLBACK* table);
};
