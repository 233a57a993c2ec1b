#include "trelk/nuk/ytcl/values/ytcl_tcl_utils.h"

#include <climits>
#include <optional>
#include <span>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/ytcl/completion/ytcl_auto_completer.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/internal/ytcl_debug.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"
#include "trelk/nuk/ytcl/packages/ytcl_package_loading.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"

namespace {

Tcl_Obj* new_value(int number) {
    return Tcl_NewIntObj(number);
}

Tcl_Obj* new_value(const std::string& text) {
    return Tcl_NewStringObj(text.data(), static_cast<int>(text.size()));
}

template <class PAIR>
requires(std::tuple_size<PAIR>::value == 2) Tcl_Obj* new_value(const PAIR& pair) {
    Tcl_Obj* const elements[] = {new_value(std::get<0>(pair)), new_value(std::get<1>(pair))};
    return Tcl_NewListObj(std::size(elements), elements);
}

template <class ELEMENT>
Tcl_Obj* new_list(Tcl_Interp* interp, const std::vector<ELEMENT>& elements) {
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (const ELEMENT& element : elements) {
        ytcl_add_obj_to_tcl_list(interp, list, new_value(element));
    }
    return list;
}

std::optional<std::span<Tcl_Obj*>> list_elements(Tcl_Interp* interp, Tcl_Obj* list) {
    int count = 0;
    Tcl_Obj** elements = nullptr;
    if (list == nullptr || Tcl_ListObjGetElements(interp, list, &count, &elements) != TCL_OK) {
        return std::nullopt;
    }
    return std::span(elements, static_cast<size_t>(count));
}

template <class VALUE>
std::tuple<bool, VALUE> only_value(Tcl_Interp* interp, const std::tuple<bool, std::vector<VALUE>>& outcome,
                                   const char* count_error, VALUE fallback) {
    const auto& [succeeded, values] = outcome;
    if (values.size() == 1) {
        return {true, values.front()};
    }
    if (succeeded) {
        ytcl_error_msg_impl(interp, count_error, 1, static_cast<int>(values.size()));
    }
    return {false, fallback};
}

void trace_and_reset_result(Tcl_Interp* interp) {
    ytcl_debug("%s", Tcl_GetStringResult(interp));
    Tcl_ResetResult(interp);
}

void list_all_completions(const std::string& prefix, std::vector<std::string>& matches) {
    std::vector<std::string> found;  // `prefix` may be one of the old matches
    ytcl_get_auto_completer()->list_completions(prefix, &found, INT_MAX);
    matches = std::move(found);
}

}  // namespace

Tcl_Obj* ytcl_vector_to_tcl_list(Tcl_Interp* interp, const std::vector<int>& values) {
    return new_list(interp, values);
}

Tcl_Obj* ytcl_vector_to_tcl_list(Tcl_Interp* interp, const std::vector<std::string>& values) {
    return new_list(interp, values);
}

Tcl_Obj* ytcl_vector_to_tcl_list(Tcl_Interp* interp, const std::vector<std::pair<int, int>>& values) {
    return new_list(interp, values);
}

Tcl_Obj* ytcl_vector_to_tcl_list(Tcl_Interp* interp, const std::vector<std::tuple<int, int>>& values) {
    return new_list(interp, values);
}

Tcl_Obj* ytcl_create_length_string_pair(Tcl_Interp* /*interp*/, int length, const std::string& text) {
    return new_value(std::tie(length, text));
}

void ytcl_add_obj_to_tcl_list(Tcl_Interp* interp, Tcl_Obj* list, Tcl_Obj* element) {
    // Tcl would abort on a shared list.
    const int result = Tcl_IsShared(list) ? TCL_ERROR : Tcl_ListObjAppendElement(interp, list, element);
    YTCL_CHECK(result == TCL_OK);
}

std::tuple<bool, std::vector<int>> ytcl_tcl_get_mult_int_from_tcl_obj(Tcl_Interp* interp, Tcl_Obj* obj,
                                                                      const char* element_error) {
    const auto elements = list_elements(interp, obj);
    if (!elements) {
        return {false, {}};
    }
    std::vector<int> numbers;
    for (Tcl_Obj* element : *elements) {
        // Tcl is given no interpreter to complain to, because `obj` may be the present result.
        if (Tcl_GetIntFromObj(nullptr, element, &numbers.emplace_back()) != TCL_OK) {
            ytcl_error_msg_impl(interp, element_error, Tcl_GetString(element));
            return {false, {}};
        }
    }
    return {true, std::move(numbers)};
}

std::tuple<bool, std::vector<std::string>> ytcl_tcl_get_mult_string_from_tcl_obj(Tcl_Interp* interp, Tcl_Obj* obj,
                                                                                 const char* count_error) {
    if (obj == nullptr) {
        ytcl_error_msg_impl(interp, count_error, 1, 0);
    }
    const auto elements = list_elements(interp, obj);
    if (!elements) {
        return {false, {}};
    }
    std::vector<std::string> texts;
    for (Tcl_Obj* element : *elements) {
        if (const char* text = Tcl_GetString(element); *text != '\0') {
            texts.emplace_back(text);
        }
    }
    return {true, std::move(texts)};
}

std::tuple<bool, int> ytcl_tcl_get_single_int_from_tcl_obj(Tcl_Interp* interp, Tcl_Obj* obj, const char* count_error,
                                                           const char* element_error) {
    return only_value(interp, ytcl_tcl_get_mult_int_from_tcl_obj(interp, obj, element_error), count_error, -1);
}

std::tuple<bool, std::string> ytcl_tcl_get_single_string_from_tcl_obj(Tcl_Interp* interp, Tcl_Obj* obj,
                                                                      const char* count_error) {
    return only_value(interp, ytcl_tcl_get_mult_string_from_tcl_obj(interp, obj, count_error), count_error,
                      std::string());
}

int ytcl_split_list(Tcl_Interp* interp, const char* text, std::list<const char*>* mult_arg) {
    int argc = 0;
    const char** argv = nullptr;
    if (const int code = Tcl_SplitList(interp, text, &argc, &argv); code != TCL_OK) {
        return code;
    }
    // Callers keep the pointers. Remembering the blocks tells leak checkers so.
    static BRENVOX_NO_DESTRUCTOR<std::vector<const char**>> kept_blocks;
    kept_blocks->push_back(argv);

    YTCL_CHECK(argc >= 0);
    for (const char* element : std::span(argv, static_cast<size_t>(argc))) {
        mult_arg->push_back(*element != '\0' ? element : nullptr);
    }
    YTCL_CHECK(mult_arg->size() <= INT_MAX);
    YTCL_CHECK(argc == static_cast<int>(mult_arg->size()));
    return TCL_OK;
}

bool ytcl_run_internal_tcl_cmd(Tcl_Interp* interp, const std::string& command, bool reset_result) {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the command may change the caller's string
    const std::string text = command;
    ytcl_debug("YTCL_TCL: %s", text.c_str());
    if (interp == nullptr) {
        ytcl_debug("TCL interpreter is null. Faking command call and returning success");
        return true;
    }
    if (ytcl_tcl_eval(interp, text, false) != TCL_OK) {
        ytcl_debug("An error occurred running the TCL command %s", text.c_str());
        trace_and_reset_result(interp);
        return false;
    }
    ytcl_debug("The TCL command %s ran successfully", text.c_str());
    if (reset_result) {
        Tcl_ResetResult(interp);
    }
    return true;
}

int ytcl_run_internal_tcl_cmd_get_int_result(Tcl_Interp* interp, const std::string& command, int default_value) {
    if (!ytcl_run_internal_tcl_cmd(interp, command, false) || interp == nullptr) {
        return default_value;
    }
    int value = 0;
    if (Tcl_GetIntFromObj(interp, Tcl_GetObjResult(interp), &value) != TCL_OK) {
        ytcl_debug("An error occurred extracting an int from the Tcl result");
        trace_and_reset_result(interp);
        return default_value;
    }
    Tcl_ResetResult(interp);
    return value;
}

bool ytcl_require_tcl_package(Tcl_Interp* interp, const std::string& package) {
    ytcl_debug("Preparing to require TCL package %s", package.c_str());
    if (interp == nullptr) {
        ytcl_debug("TCL interpreter is null. Faking package require and returning success");
        return true;
    }
    if (ytcl_package_require(interp, package.c_str(), nullptr, true, true) == TCL_ERROR) {
        ytcl_debug("An error occurred requiring the TCL package %s", package.c_str());
        trace_and_reset_result(interp);
        return false;
    }
    ytcl_debug("Successfully loaded the TCL package %s", package.c_str());
    return true;
}

void ytcl_add_commands_for_auto_complete(const std::vector<std::string>& names) {
    ytcl_get_auto_completer()->add_words(names);
}

bool ytcl_get_match_commands(const std::string& prefix, std::vector<std::string>& matches) {
    Tcl_Interp* interp = ytcl_get_interpreter();  // first, because a new one brings its packages' words
    list_all_completions(prefix, matches);
    std::erase_if(matches, [interp](const std::string& word) {
        return interp == nullptr || !ytcl_tcl_command_exist(interp, word.c_str());
    });
    return !matches.empty();
}

bool ytcl_get_match_options(const std::string& prefix, std::vector<std::string>& matches) {
    list_all_completions("-" + prefix, matches);
    return !matches.empty();
}

YTCL_CALLBACK_REGISTRAR::YTCL_CALLBACK_REGISTRAR(YTCL_CALLBACK* table) {
    ytcl_register_callbacks(table);
}
