#include "trelk/nuk/ytcl/packages/ytcl_registry.h"

#include <algorithm>
#include <span>
#include <utility>

#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/ytcl/completion/ytcl_auto_completer.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/internal/ytcl_package_registry.h"
#include "trelk/nuk/ytcl/internal/ytcl_process.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

std::span<const YTCL_CALLBACK> entries_of(const YTCL_CALLBACK* table) {
    YTCL_CHECK_TEXT(table != nullptr, "array != NULL");
    size_t count = 0;
    while (!gen_is_empty_string(table[count].name)) {
        ++count;
    }
    return {table, count};
}

void create_command(Tcl_Interp* interp, const YTCL_CALLBACK& entry) {
    if (entry.obj_func != nullptr) {
        YTCL_CHECK_TEXT(entry.func == nullptr, "array[i].func == NULL");
        Tcl_CreateObjCommand(interp, entry.name, entry.obj_func, nullptr, nullptr);
    } else {
        Tcl_CreateCommand(interp, entry.name, entry.func, nullptr, nullptr);
    }
}

void delete_package_commands(Tcl_Interp* interp, const std::string& package) {
    auto& package_commands = ytcl_package_registry().package_commands;
    if (const auto found = package_commands.find(package); found != package_commands.end()) {
        for (const std::string& name : std::exchange(found->second, {})) {
            Tcl_DeleteCommand(interp, name.c_str());
        }
    }
}

}  // namespace

void ytcl_register_callbacks(YTCL_CALLBACK* table) {
    YTCL_CHECK_TEXT(table != nullptr, "array != NULL");
    ytcl_package_registry().registered_tables.push_back(table);
    if (Tcl_Interp* const interp = ytcl_peek_interpreter()) {
        ytcl_create_commands(interp, table);
    }
}

void ytcl_begin_package_setup(const char* package, const char* version, const char* library,
                              const char* function_prefix, bool record_library) {
    ytcl_package_registry().current_package = ytcl_get_long_package_name(package);
    ytcl_get_auto_completer()->load_package(package);
    if (*package != '\0') {
        ytcl_set_package_version(package, version, true);
        ytcl_record_package_library(package, library, function_prefix, record_library);
    }
}

void ytcl_end_package_setup() {
    ytcl_begin_package_setup("", "", nullptr, nullptr, false);
}

void ytcl_create_commands(Tcl_Interp* interp, YTCL_CALLBACK* table) {
    if (interp == nullptr) {
        interp = ytcl_get_interpreter();
    }
    YTCL_CHECK(interp != 0);
    const std::string package = ytcl_package_registry().current_package;
    if (!package.empty()) {
        ytcl_record_command_table(table, package.c_str(), nullptr);
        delete_package_commands(interp, package);
    }
    for (const YTCL_CALLBACK& entry : entries_of(table)) {
        create_command(interp, entry);
        ytcl_add_command(entry.name);
    }
}

void ytcl_delete_commands(Tcl_Interp* interp, YTCL_CALLBACK* table) {
    YTCL_CHECK(interp != 0);
    for (const YTCL_CALLBACK& entry : entries_of(table)) {
        Tcl_DeleteCommand(interp, entry.name);
    }
}

void ytcl_unregister_package(Tcl_Interp* interp) {
    YTCL_PACKAGE_REGISTRY& registry = ytcl_package_registry();
    const std::string package = registry.current_package;
    YTCL_CALLBACK* const table = ytcl_take_command_table(package.c_str(), nullptr);
    if (table == nullptr) {
        return;
    }
    if (const auto found = std::ranges::find(registry.registered_tables, table);
        found != registry.registered_tables.end()) {
        registry.registered_tables.erase(found);
    }

    YTCL_CHECK(interp != 0);
    delete_package_commands(interp, package);
    registry.package_commands.erase(package);
    ytcl_forget_package_version(package.c_str());
    ytcl_tcl_eval(interp, ytcl_make_list({"package", "forget", package}), false);
    Tcl_ResetResult(interp);
}

void ytcl_add_command(const char* name) {
    YTCL_PACKAGE_REGISTRY& registry = ytcl_package_registry();
    if (!registry.current_package.empty()) {
        ytcl_set_command_package(registry.current_package.c_str(), name);
        registry.package_commands[registry.current_package].emplace_back(name);
    }
}

void ytcl_add_tcl_package(std::string package) {
    if (ytcl_package_registry().package_commands.try_emplace(package).second) {
        ytcl_set_package_version(package.c_str(), nullptr, true);
    }
}
