// The process's records of packages and their commands. Nothing is locked.
#pragma once

#include <tcl.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "trelk/nuk/ytcl/packages/ytcl_package_loading.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"

// What is kept only while the library is in use.
struct YTCL_PACKAGE_RECORDS {
    std::map<std::string, std::string> ytcl_package_versions;                  // by short name
    std::map<std::string, YTCL_CALLBACK*> ytcl_package_command_tables;         // by "<version>|<short name>"
    std::map<std::string, std::string> ytcl_command_packages;                  // short names, by command
    std::map<std::string, std::vector<YTCL_PKG_INFO>> ytcl_package_libraries;  // by the name that the set-up was given
};

struct YTCL_PACKAGE_REGISTRY {
    std::string current_package;                                       // its long name; empty outside a set-up
    std::map<std::string, std::vector<std::string>> package_commands;  // by long name
    std::vector<YTCL_CALLBACK*> registered_tables;                     // in order, duplicates included
    std::optional<YTCL_PACKAGE_RECORDS> records{std::in_place};
};

// Never destroyed: libraries use it while they are loaded and unloaded.
YTCL_PACKAGE_REGISTRY& ytcl_package_registry();

// In lower case and without "::brenvox::".
std::string ytcl_get_short_package_name(const char* package);

// Whether the name begins with "::brenvox::", exactly so.
bool ytcl_has_package_prefix(const std::string& name);

// The current version; empty for a package that is not loaded.
std::string ytcl_get_package_version(const char* package);
void ytcl_set_package_version(const char* package, const char* version, bool default_to_1_0);
void ytcl_forget_package_version(const char* package);

// The table that provides a version; a null or empty one is the current version. The first one recorded stays.
YTCL_CALLBACK* ytcl_find_command_table(const char* package, const char* version);
YTCL_CALLBACK* ytcl_take_command_table(const char* package, const char* version);
bool ytcl_record_command_table(YTCL_CALLBACK* table, const char* package, const char* version);

void ytcl_record_package_library(const char* package, const char* library, const char* function_prefix,
                                 bool record_library);

// Every package that the interpreter knows, loaded or not. Resets its result.
std::vector<std::string> ytcl_get_known_packages(Tcl_Interp* interp);
