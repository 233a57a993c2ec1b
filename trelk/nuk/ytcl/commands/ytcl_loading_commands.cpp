// Commands that bring libraries, packages and Tk into the interpreter, and that complete the names they add.

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "trelk/nuk/gen/gen_process.h"
#include "trelk/nuk/thr/thr_drl.h"
#include "trelk/nuk/ytcl/commands/internal/ytcl_commands.h"
#include "trelk/nuk/ytcl/completion/ytcl_auto_completer.h"
#include "trelk/nuk/ytcl/internal/ytcl_error_texts.h"
#include "trelk/nuk/ytcl/internal/ytcl_global_commands.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_tk.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"
#include "trelk/nuk/ytcl/packages/ytcl_package_loading.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"
#include "trelk/nuk/ytcl/packages/ytcl_versions.h"
#include "trelk/nuk/ytcl/values/ytcl_tcl_utils.h"
#include "trelk/nuk/ytcl/values/ytcl_value_ref.h"

namespace {

constexpr size_t MAX_COMPLETIONS = 20;

// Tells the libraries that start within a scope that Tcl is loading them.
struct TCL_LOAD_SCOPE {
    TCL_LOAD_SCOPE() { gen_set_ytcl_load(true); }
    ~TCL_LOAD_SCOPE() { gen_set_ytcl_load(false); }
};

std::string library_file_name(const std::string& name) {
    std::string file_name(name.size() + std::strlen("lib.so"), '\0');
    thr_drl_construct_library_name(file_name.data(), file_name.size(), name.c_str());
    file_name.resize(std::strlen(file_name.c_str()));  // the buffer was sized for the longest name
    return file_name;
}

// Loads a library from wherever the installation keeps it, and changes `name` to the one that Tcl will find it by.
bool preload_library(std::string& name) {
    const std::string file_name = library_file_name(name);
    if (name.ends_with(".so") && name != file_name) {
        return true;  // an extension whose file is not called lib*, which only Tcl would look for as it is written
    }
    if (thr_drl_load(name.c_str()) == 0) {
        return false;
    }
    name = file_name;
    return true;
}

// Tcl's own load knows no help words, so they are answered here, as every other command answers them.
bool asks_for_help(std::span<const char* const> words) {
    const YTCL_CMD_DEFINITION& definition = ytcl_get_command_model(YTCL_CMD_LOAD)->definition();
    return std::ranges::any_of(words, [&](const char* word) {
        const int name = word[0] == '-' ? definition.get_argument_enum(word + 1) : 0;
        return name == YTCL_H_OPTION || name == YTCL_HELP_OPTION || name == YTCL_LONG_HELP_OPTION;
    });
}

int call_builtin_load(Tcl_Interp* interp, const std::vector<std::string>& words) {
    const YTCL_VALUE_REF list(ytcl_vector_to_tcl_list(interp, words));
    int objc = 0;
    Tcl_Obj** objv = nullptr;
    Tcl_ListObjGetElements(interp, list.get(), &objc, &objv);
    const Tcl_CmdInfo& load = ytcl_get_builtin_load_command();
    return load.objProc(load.objClientData, interp, objc, objv);
}

}  // namespace

int ytcl_load_cmd(ClientData /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    if (asks_for_help(std::span(argv, static_cast<size_t>(argc)).subspan(std::min(argc, 1)))) {
        YTCL_ARGS args;
        bool help_displayed = false;
        return ytcl_process_arguments(YTCL_CMD_LOAD, args, &help_displayed, argc, argv);
    }
    const TCL_LOAD_SCOPE scope;
    std::vector<std::string> words(argv, argv + argc);
    if (words.size() > 1 && !words[1].empty() && !preload_library(words[1])) {
        ytcl_error_msg_impl(interp,
                            "ERROR: Can't load library: %s. The operating system reports the following error: %s",
                            thr_drl_get_error_data(), thr_drl_get_system_error());
        return TCL_ERROR;
    }
    return call_builtin_load(interp, words);
}

int ytcl_run_load_package(const YTCL_CALL& call) {
    const std::string package = call.positional(YTCL_ARG_PACKAGE_NAME);
    const std::string version = call.option(YTCL_ARG_VERSION);
    if (package.empty()) {
        ytcl_error_msg_impl(call.interp, YTCL_MISSING_PACKAGE, "");
        return TCL_ERROR;
    }
    if (!version.empty() && !ytcl_is_valid_version(version.c_str())) {
        ytcl_error_msg_impl(call.interp, YTCL_MISSING_PACKAGE_VERSION,
                            ytcl_get_long_package_name(package.c_str()).c_str(), version.c_str());
        return TCL_ERROR;
    }
    return ytcl_package_require(call.interp, package.c_str(), version.c_str(), true, false);
}

int ytcl_run_init_tk(const YTCL_CALL& call) {
    return ytcl_init_tk_window(call.interp, nullptr) ? TCL_OK : TCL_ERROR;
}

int ytcl_run_get_complete_cmds(const YTCL_CALL& call) {
    const char* letters = call.positional(YTCL_ARG_STARTING_LETTERS);
    std::vector<std::string> words;
    if (call.has(YTCL_ARG_MOST_COMMON)) {
        words.push_back(ytcl_get_auto_completer()->complete(letters));
    } else {
        ytcl_get_auto_completer()->list_completions(letters, &words, MAX_COMPLETIONS);
    }
    ytcl_print_msg_impl("%s", fmt::format("{}", fmt::join(words, " ")).c_str());
    return TCL_OK;
}
