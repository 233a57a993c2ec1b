#include "trelk/nuk/gen/paths/gen_installation.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/fio_find.h"
#include "trelk/nuk/gen/internal/gen_debug.h"
#include "trelk/nuk/gen/internal/gen_system.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/thr/thr_drl.h"

namespace {

const bool s_path_debug = std::getenv("GEN_PATH_DEBUG") != nullptr;

void trace(const char* what, const std::string& value) {
    if (s_path_debug) {
        std::printf("Debug: GEN: %s = %s\n", what, value.c_str());
    }
}

std::string locate_module() {
    const FIO_PATH executable = gen_get_executable_fullpath();
    const FIO_PATH library = gen_get_library_fullpath("nuk_gen");
    trace("library path", library.fullpath());

    const bool use_executable = library.fullpath().empty() || library.full_directory() == executable.full_directory();
    const std::string module = (use_executable ? executable : library).fullpath();
    if (module.empty()) {
        std::fputs("Error: Can not determine executable's full path!\n", stderr);
        std::exit(-1);
    }
    trace("module fullpath", module);
    return module;
}

// The directory, ending in '/', that `relative` names as seen from the root.
std::string directory_from_root(const char* relative) {
    return FIO_PATH(gen_get_brenvox_path()).cd(relative).full_directory();
}

// The same without the final '/'.
std::string name_from_root(const char* relative) {
    std::string name = directory_from_root(relative);
    name.pop_back();
    return name;
}

std::string redirectable_directory(const char* relative, const char* variable) {
    const std::string usual = directory_from_root(relative);
    const std::string wanted = gen_system_environment_path(variable).value_or("");
    if (wanted.empty() || (!FIO_FILE_SYSTEM::exists(wanted) && FIO_FILE_SYSTEM::exists(usual))) {
        return usual;
    }
    return FIO_PATH(usual).cd(wanted).full_directory();
}

}  // namespace

std::string gen_get_executable_fullpath() {
    return FIO_PATH(gen_system_executable_file()).fullpath();
}

std::string gen_get_library_fullpath(const char* name) {
    char constructed[FIO_PATH::LENGTH_LIMIT]{};
    thr_drl_construct_library_name(constructed, sizeof constructed - 1, name);
    const std::string file_name = gen_is_empty_string(constructed) ? name : constructed;
    trace("library name", file_name);
    return FIO_PATH(gen_system_loaded_library_file(file_name)).fullpath();
}

std::string gen_get_module_fullpath() {
    // A plain array is never destroyed: the memory manager still asks after this library's destructors have run.
    static const auto module = [] {
        std::array<char, FIO_PATH::LENGTH_LIMIT> text{};
        locate_module().copy(text.data(), text.size() - 1);
        return text;
    }();
    return module.data();
}

std::string gen_get_module_path() {
    return FIO_PATH(gen_get_module_fullpath()).full_directory();
}

std::string gen_get_module_filename() {
    return FIO_PATH(gen_get_module_fullpath()).filename();
}

std::string gen_get_executable_filename() {
    // Never destroyed, for the same reason as the module's path.
    static const auto name = [] {
        std::array<char, FIO_PATH::LENGTH_LIMIT> text{};
        FIO_PATH(gen_get_executable_fullpath()).filename().copy(text.data(), text.size() - 1);
        return text;
    }();
    return name.data();
}

void gen_dyn_get_fullpath() {
    gen_get_module_fullpath();
}

std::string gen_get_brenvox_path() {
    const std::string directory = gen_get_module_path();
    return directory == "/" ? directory : directory.substr(0, directory.rfind('/', directory.size() - 2) + 1);
}

std::string gen_get_common_data_fullpath() {
    return name_from_root("common");
}

std::string gen_get_common_misc_fullpath() {
    return directory_from_root("common/misc");
}

std::string gen_get_tcl_internal_fullpath() {
    return directory_from_root("common/tcl/internal");
}

std::string gen_get_tcl_apps_fullpath() {
    return directory_from_root("common/tcl/apps");
}

std::string gen_get_tcl_flow_templates_fullpath() {
    return directory_from_root("common/tcl/flow_templates");
}

std::string gen_get_unshipped_data_fullpath() {
    return directory_from_root("common/not_shipped");
}

std::string gen_get_unshipped_tcl_fullpath() {
    return directory_from_root("common/not_shipped/tcl");
}

std::string gen_get_unshipped_tcl_flow_templates_fullpath() {
    return directory_from_root("common/not_shipped/tcl/flow_templates");
}

std::string gen_get_board_designs_fullpath() {
    return directory_from_root("common/board_designs");
}

std::string gen_get_dynamic_atom_data_fullpath() {
    return name_from_root("common/devxml/cag");
}

std::string gen_get_new_kalvoids_fullpath() {
    return directory_from_root("libraries/new_kalvoids");
}

std::string gen_get_device_db_fullpath() {
    return name_from_root("../devices");
}

std::string gen_get_device_unshipped_db_fullpath() {
    return name_from_root("../not_shipped/devices");
}

std::string gen_get_fendrel_bin_path() {
    return directory_from_root("../fendrel/bin");
}

std::string gen_get_pivarro_bin_path() {
    return directory_from_root("../pivarro/bin");
}

std::string gen_get_devkits_path() {
    return redirectable_directory("common/devkits", "BRENVOX_DEVKITS_ROOTDIR");
}

std::string gen_get_platform_path() {
    return redirectable_directory("common/devplatforms", "BRENVOX_PLATFORM_ROOTDIR");
}

std::string gen_get_ip_path() {
    return redirectable_directory("../ip", "IP_ROOTDIR");
}

std::string gen_get_devdata_db_fullpath() {
    if (const std::optional<std::string> redirected = gen_system_environment_path("DEVDATA_ROOT")) {
        gen_debug("Using devdata path from DEVDATA_ROOT env: %s", redirected->c_str());
        return FIO_PATH(*redirected).fullpath();
    }
    return name_from_root("../devdata");
}

std::list<std::string> gen_get_all_device_files() {
    std::list<std::string> names;
    FIO_FIND listing(gen_get_module_path() + "*.pxb");
    for (std::string name = listing.find_first(); !name.empty(); name = listing.find_next()) {
        names.push_back(name);
    }
    return names;
}
