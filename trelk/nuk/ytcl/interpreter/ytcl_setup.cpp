// The steps that turn a fresh interpreter into the process interpreter.

#include <fmt/core.h>

#include <string>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fstr/fstr_executable.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/internal/ytcl_global_commands.h"
#include "trelk/nuk/ytcl/internal/ytcl_installation.h"
#include "trelk/nuk/ytcl/internal/ytcl_package_registry.h"
#include "trelk/nuk/ytcl/internal/ytcl_process.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_global_array.h"

namespace {

constinit YTCL_CALLBACK ytcl_global_commands[] = {
    {ytcl_set_dll_loading_cmd, "set_dll_loading"},
    {ytcl_load_cmd, "load"},
    {},
};

void source_package_information(Tcl_Interp* interp) {
    constexpr char RULE[] = "-------------------------------------";
    for (const std::string& script : ytcl_find_init_files("*.pkg_info")) {
        if (Tcl_EvalFile(interp, script.c_str()) == TCL_ERROR) {
            const char* const reason = Tcl_GetStringResult(interp);
            YTCL_FAIL(fmt::format("{0}\nError found while sourcing: {1}\n{0}\n{2}", RULE, script, reason).c_str());
        }
    }
}

void ytcl_register_global_commands(Tcl_Interp* interp) {
    YTCL_CHECK(!::ytcl_get_global_brenvox_variable_value(YTCL_NAMEOFEXECUTABLE_KEY).empty());
    ytcl_end_package_setup();
    ytcl_register_callbacks(ytcl_global_commands);
    source_package_information(interp);
}

void source_program_script(Tcl_Interp* interp) {
    const auto source = [interp](const std::string& name) {
        const std::string script = gen_get_tcl_internal_fullpath() + name + ".tcl";
        const bool exists = FIO_FILE_SYSTEM::is_regular_file(script);
        if (exists) {
            ytcl_load_file(interp, script);
        }
        return exists;
    };
    if (source(ytcl_get_program_name())) {
        return;
    }
    if (const FSTR_EXECUTABLE_ENUM program = fstr_get_module_enum(); program != FSTR_EXECUTABLE_NONE) {
        std::string debug_name = fstr_get_dbg_name(program);
        source(stl_tolower(debug_name));
    }
}

}  // namespace

void ytcl_setup_interpreter(Tcl_Interp* interp) {
    YTCL_CHECK(interp != 0);
    ytcl_init_global_brenvox_array(interp);
    for (YTCL_CALLBACK* const table : ytcl_package_registry().registered_tables) {
        ytcl_create_commands(interp, table);
    }
    ytcl_register_global_commands(interp);
    ytcl_set_available_packages_to_global_brenvox_variable(interp);
    if (ytcl_tcl_command_exist(interp, "enable_natural_bus_naming")) {
        ytcl_tcl_eval(interp, "enable_natural_bus_naming", false);
    }
    source_program_script(interp);
    Tcl_ResetResult(interp);
}
