#include "trelk/nuk/ytcl/internal/ytcl_package_registry.h"

#include <string_view>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"

namespace {

constexpr std::string_view PACKAGE_PREFIX = "::brenvox::";
constexpr char DEFAULT_VERSION[] = "1.0";

std::optional<YTCL_PACKAGE_RECORDS>& records() {
    return ytcl_package_registry().records;
}

std::string table_key(const char* package, const char* version) {
    const std::string chosen = gen_is_empty_string(version) ? ytcl_get_package_version(package) : version;
    return chosen + '|' + ytcl_get_short_package_name(package);
}

}  // namespace

YTCL_PACKAGE_REGISTRY& ytcl_package_registry() {
    static BRENVOX_NO_DESTRUCTOR<YTCL_PACKAGE_REGISTRY> registry;
    return *registry;
}

bool ytcl_has_package_prefix(const std::string& name) {
    return name.starts_with(PACKAGE_PREFIX);
}

std::string ytcl_get_short_package_name(const char* package) {
    YTCL_CHECK(package != 0);
    std::string name = package;
    stl_tolower(name);
    return ytcl_has_package_prefix(name) ? name.substr(PACKAGE_PREFIX.size()) : name;
}

std::string ytcl_get_long_package_name(const char* package) {
    YTCL_CHECK(package != 0);
    return *package == '\0' ? std::string() : std::string(PACKAGE_PREFIX) + ytcl_get_short_package_name(package);
}

std::string ytcl_get_package_version(const char* package) {
    if (!records()) {
        return {};
    }
    const auto found = records()->ytcl_package_versions.find(ytcl_get_short_package_name(package));
    return found == records()->ytcl_package_versions.end() ? std::string() : found->second;
}

void ytcl_set_package_version(const char* package, const char* version, bool default_to_1_0) {
    if (gen_is_empty_string(version)) {
        version = default_to_1_0 ? DEFAULT_VERSION : "";
    }
    if (records()) {
        records()->ytcl_package_versions[ytcl_get_short_package_name(package)] = version;
    }
}

void ytcl_forget_package_version(const char* package) {
    if (records()) {
        records()->ytcl_package_versions.erase(ytcl_get_short_package_name(package));
    }
}

const char* ytcl_get_command_package(const char* command) {
    if (!records() || command == nullptr) {
        return "";
    }
    const auto found = records()->ytcl_command_packages.find(command);
    return found == records()->ytcl_command_packages.end() ? "" : found->second.c_str();
}

void ytcl_set_command_package(const char* package, const char* command) {
    if (records()) {
        records()->ytcl_command_packages[command] = ytcl_get_short_package_name(package);
    }
}

YTCL_CALLBACK* ytcl_find_command_table(const char* package, const char* version) {
    if (!records() || gen_is_empty_string(package)) {
        return nullptr;
    }
    const auto found = records()->ytcl_package_command_tables.find(table_key(package, version));
    return found == records()->ytcl_package_command_tables.end() ? nullptr : found->second;
}

YTCL_CALLBACK* ytcl_take_command_table(const char* package, const char* version) {
    YTCL_CALLBACK* const table = ytcl_find_command_table(package, version);
    if (table != nullptr) {
        records()->ytcl_package_command_tables.erase(table_key(package, version));
    }
    return table;
}

bool ytcl_record_command_table(YTCL_CALLBACK* table, const char* package, const char* version) {
    return records() && table != nullptr && !gen_is_empty_string(package) &&
           records()->ytcl_package_command_tables.try_emplace(table_key(package, version), table).second;
}

void ytcl_record_package_library(const char* package, const char* library, const char* function_prefix,
                                 bool record_library) {
    if (record_library && records() && !gen_is_empty_string(library) && !gen_is_empty_string(function_prefix)) {
        records()->ytcl_package_libraries[package].push_back(
            {ytcl_get_package_version(package), library, function_prefix});
    }
}

std::vector<std::string> ytcl_get_known_packages(Tcl_Interp* interp) {
    std::vector<std::string> names;
    int count = 0;
    Tcl_Obj** elements = nullptr;
    if (ytcl_tcl_eval(interp, "package names", false) == TCL_OK &&
        Tcl_ListObjGetElements(nullptr, Tcl_GetObjResult(interp), &count, &elements) == TCL_OK) {
        for (int index = 0; index < count; ++index) {
            names.emplace_back(Tcl_GetString(elements[index]));
        }
    }
    Tcl_ResetResult(interp);
    return names;
}
