#include "trelk/nuk/ytcl/packages/ytcl_package_loading.h"

#include <atomic>

#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/thr/thr_drl.h"
#include "trelk/nuk/ytcl/completion/ytcl_auto_completer.h"
#include "trelk/nuk/ytcl/help/ytcl_availability.h"
#include "trelk/nuk/ytcl/help/ytcl_help_files.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/internal/ytcl_error_texts.h"
#include "trelk/nuk/ytcl/internal/ytcl_global_commands.h"
#include "trelk/nuk/ytcl/internal/ytcl_installation.h"
#include "trelk/nuk/ytcl/internal/ytcl_package_registry.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"
#include "trelk/nuk/ytcl/packages/ytcl_versions.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

constinit std::atomic<bool> ytcl_dynamically_loading = false;

int evaluate_require(Tcl_Interp* interp, const std::string& name, const std::string& version) {
    std::vector<std::string> words{"package", "require", name};
    if (!version.empty()) {
        words.push_back(version);
    }
    return ytcl_tcl_eval(interp, ytcl_make_list(words), false);
}

int report_missing(Tcl_Interp* interp, const std::string& name, const std::string& version = {}) {
    if (version.empty()) {
        ytcl_error_msg_impl(interp, YTCL_MISSING_PACKAGE, name.c_str());
    } else {
        ytcl_error_msg_impl(interp, YTCL_MISSING_PACKAGE_VERSION, name.c_str(), version.c_str());
    }
    return TCL_ERROR;
}

bool call_library_function(THR_DRL_HANDLE library, const std::string& name) {
    const auto function = reinterpret_cast<void (*)()>(thr_drl_find_function(library, name.c_str()));
    if (function != nullptr) {
        function();
    }
    return function != nullptr;
}

// The library stays loaded: the interpreter now points into it.
bool load_from_library(Tcl_Interp* interp, const std::string& name, const YTCL_PKG_INFO& pkg_info) {
    YTCL_CHECK(!pkg_info.version.empty());
    const THR_DRL_HANDLE library = thr_drl_load(pkg_info.library.c_str());
    return library != 0 && call_library_function(library, pkg_info.function_prefix + "_unregister_tcl") &&
           call_library_function(library, pkg_info.function_prefix + "_register_tcl") &&
           evaluate_require(interp, name, pkg_info.version) == TCL_OK;
}

int run_init_script(Tcl_Interp* interp, const std::string& name) {
    const std::string script = ytcl_get_package_file(ytcl_get_init_directory(), name.c_str(), ".tcl");
    return script.empty() ? report_missing(interp, name) : Tcl_EvalFile(interp, script.c_str());
}

bool satisfies(const std::string& current, const std::string& wanted) {
    return wanted.empty() || (ytcl_compare_versions(current.c_str(), wanted.c_str(), false) > 0 &&
                              ytcl_compare_versions(current.c_str(), wanted.c_str(), true) == 0);
}

int load_again(Tcl_Interp* interp, const std::string& name, const std::string& version) {
    int code = ytcl_tcl_eval(interp, ytcl_make_list({"package", "forget", name}), false);
    if (code == TCL_OK) {
        code = run_init_script(interp, name);
    }
    if (code == TCL_OK) {
        code = evaluate_require(interp, name, version);
    }
    return code == TCL_ERROR ? report_missing(interp, name, version) : code;
}

// Makes a version of a loaded package the current one.
int select_version(Tcl_Interp* interp, const std::string& name, const std::string& current, const std::string& wanted) {
    const std::string& version = satisfies(current, wanted) ? current : wanted;
    YTCL_CALLBACK* const table = ytcl_find_command_table(name.c_str(), version.c_str());
    if (table == nullptr) {
        return load_again(interp, name, version);
    }
    if (version != current) {
        ytcl_begin_package_setup(name.c_str(), version.c_str(), nullptr, nullptr, false);
        ytcl_create_commands(interp, table);
        ytcl_end_package_setup();
    }
    ytcl_tcl_output(interp, version.c_str(), false);
    return TCL_OK;
}

int require_installed_package(Tcl_Interp* interp, const char* package, const std::string& version) {
    if (!ytcl_package_exists(interp, package)) {
        report_missing(interp, package);
        ytcl_diagnose_package(interp, package, nullptr);
        return TCL_ERROR;
    }
    const std::string name = ytcl_get_long_package_name(package);
    const std::string current = ytcl_get_package_version(package);
    int code = TCL_OK;
    if (!current.empty()) {
        code = select_version(interp, name, current, version);
    } else if (code = evaluate_require(interp, name, version); code == TCL_ERROR) {
        report_missing(interp, name);
    }
    // A package that never went through a set-up has not really been loaded.
    return code == TCL_OK && ytcl_get_package_version(package).empty() ? report_missing(interp, name) : code;
}

int prepare_and_require(Tcl_Interp* interp, const char* package, const std::string& version) {
    const std::string name = ytcl_get_long_package_name(package);
    if (YTCL_PKG_INFO pkg_info; ytcl_find_package_library(package, version.c_str(), &pkg_info)) {
        return load_from_library(interp, name, pkg_info) ? TCL_OK : report_missing(interp, name, version);
    }
    const int code = ytcl_package_exists(interp, package) ? TCL_OK : run_init_script(interp, name);
    return code == TCL_OK ? require_installed_package(interp, package, version) : code;
}

}  // namespace

int ytcl_package_require(Tcl_Interp* interp, const char* package, const char* version, bool is_brenvox_package,
                         bool prepare_brenvox_package) {
    if (interp == nullptr) {
        interp = ytcl_get_interpreter();
    }
    YTCL_CHECK(interp != NULL && package && *package);
    YTCL_CHECK((prepare_brenvox_package && is_brenvox_package) || !prepare_brenvox_package);

    const std::string wanted = version == nullptr ? "" : version;
    int code = TCL_OK;
    if (prepare_brenvox_package) {
        code = prepare_and_require(interp, package, wanted);
    } else if (is_brenvox_package) {
        code = require_installed_package(interp, package, wanted);
    } else {
        code = evaluate_require(interp, package, wanted);
    }
    if (code == TCL_OK) {
        ytcl_get_auto_completer()->load_package(package);
    }
    return code;
}

bool ytcl_find_package_library(const char* package, const char* version, YTCL_PKG_INFO* out) {
    const auto& records = ytcl_package_registry().records;
    if (!records) {
        return false;
    }
    const auto libraries = records->ytcl_package_libraries.find(ytcl_get_long_package_name(package));
    if (libraries == records->ytcl_package_libraries.end()) {
        return false;
    }

    const YTCL_PKG_INFO* chosen = nullptr;
    for (const YTCL_PKG_INFO& record : libraries->second) {
        const char* const offered = record.version.c_str();
        if (gen_is_empty_string(version)
                ? chosen == nullptr || ytcl_compare_versions(offered, chosen->version.c_str(), false) > 0
                : gen_stricmp(offered, version) == 0) {
            chosen = &record;
        }
    }
    if (chosen != nullptr) {
        *out = *chosen;
    }
    return chosen != nullptr;
}

bool ytcl_is_dynamically_loading() {
    return ytcl_dynamically_loading;
}

void ytcl_set_dynamically_loading(bool dynamic) {
    ytcl_dynamically_loading = dynamic;
}
