#include "trelk/nuk/ytcl/interpreter/ytcl_global_array.h"

#include <map>
#include <utility>
#include <vector>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/ver/ver_build.h"
#include "trelk/nuk/ytcl/help/ytcl_help_files.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/internal/ytcl_installation.h"
#include "trelk/nuk/ytcl/internal/ytcl_package_registry.h"
#include "trelk/nuk/ytcl/internal/ytcl_process.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

constexpr char AVAILABLE_PACKAGES_KEY[] = "available_packages";

// Never destroyed: reports read it while the process ends.
std::map<std::string, std::string>& mirror() {
    static BRENVOX_NO_DESTRUCTOR<std::map<std::string, std::string>> values;
    return *values;
}

std::string existing_ip_directory() {
    const std::string directory = gen_get_ip_path();
    if (!FIO_FILE_SYSTEM::exists(directory)) {
        return {};
    }
    return directory.ends_with('/') ? directory : directory + '/';
}

std::vector<std::pair<const char*, std::string>> initial_facts() {
    const std::string root = gen_get_brenvox_path();
    const std::string tcl_internal = gen_get_tcl_internal_fullpath();
    return {
        {"args", ""},
        {YTCL_NAMEOFEXECUTABLE_KEY, ytcl_get_program_name()},
        {"version", ver_get_full_version(true)},
        {"binpath", gen_get_module_path()},
        {"project", ""},
        {"settings", ""},
        {"is_report_loaded", "0"},
        {"load_report_is_needed", "0"},
        {AVAILABLE_PACKAGES_KEY, ""},
        {"internal_use", ytcl_is_internal_mode() ? "1" : "0"},
        {"advanced_use", ytcl_is_advanced_mode() ? "1" : "0"},
        {"regtest_mode", "0"},
        {"ipc_mode", "0"},
        {"ipc_sh", "0"},
        {"processing", "0"},
        {"copyright", ver_get_copyright_string()},
        {"brenvox_rootpath", root},
        {"tclpath", ytcl_get_tcl_directory()},
        {"ip_rootpath", existing_ip_directory()},
        {"eda_tclpath", tcl_internal + "eda_utils/"},
        {"pemsary_tclpath", tcl_internal + "pemsary/"},
        {"eda_libpath", root + "eda/"},
    };
}

// Drops the directories that do not exist and adds the installation's.
void ytcl_clean_auto_path(Tcl_Interp* interp) {
    int count = 0;
    Tcl_Obj** elements = nullptr;
    if (Tcl_Obj* const old_path = Tcl_GetVar2Ex(interp, "auto_path", nullptr, TCL_GLOBAL_ONLY)) {
        Tcl_ListObjGetElements(nullptr, old_path, &count, &elements);
    }
    std::vector<std::string> directories;
    const auto add_if_existing = [&directories](std::string directory) {
        if (FIO_FILE_SYSTEM::exists(directory)) {
            directories.push_back(std::move(directory));
        }
    };
    for (int index = 0; index < count; ++index) {
        add_if_existing(Tcl_GetString(elements[index]));
    }
    directories.push_back(ytcl_get_tcl_directory() + "packages");
    add_if_existing(gen_get_unshipped_tcl_fullpath() + "packages");
    Tcl_SetVar2(interp, "auto_path", nullptr, ytcl_make_list(directories).c_str(), TCL_GLOBAL_ONLY);
}

}  // namespace

void ytcl_init_global_brenvox_array(Tcl_Interp* interp) {
    if (interp == nullptr) {
        return;
    }
    for (const auto& [key, value] : initial_facts()) {
        ytcl_add_to_global_brenvox_variable(interp, key, value.c_str());
    }
    ytcl_clean_auto_path(interp);
}

void ytcl_add_to_global_brenvox_variable(Tcl_Interp* interp, const char* key, const char* value) {
    YTCL_CHECK(interp != NULL);
    mirror()[key] = value;
    Tcl_SetVar2(interp, "brenvox", key, value, TCL_GLOBAL_ONLY);
}

void ytcl_append_to_global_brenvox_variable(Tcl_Interp* interp, const char* key, const char* value) {
    std::string list = ytcl_get_global_brenvox_variable_value(key);
    if (!list.empty()) {
        list += ' ';
    }
    list += ytcl_make_list({value});
    ytcl_add_to_global_brenvox_variable(interp, key, list.c_str());
}

std::string ytcl_get_global_brenvox_variable_value(const char* key) {
    const auto found = mirror().find(key);
    return found == mirror().end() ? std::string() : found->second;
}

void ytcl_set_available_packages_to_global_brenvox_variable(Tcl_Interp* interp) {
    YTCL_CHECK(interp != NULL);
    std::vector<std::string> packages = ytcl_get_known_packages(interp);
    std::erase_if(packages, [](const std::string& name) { return ytcl_get_package_help(name.c_str(), true).empty(); });
    if (!packages.empty()) {
        ytcl_add_to_global_brenvox_variable(interp, AVAILABLE_PACKAGES_KEY, ytcl_make_list(packages).c_str());
    }
    Tcl_ResetResult(interp);
}
