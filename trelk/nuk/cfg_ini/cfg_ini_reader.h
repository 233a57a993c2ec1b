#pragma once

// Switches, numbers and texts by name, from one process-wide store of INI variables.
//
//     if (cfg_is_on("msg_sqlite")) {
//         buffer.resize(cfg_get_int_value("ipc_buffer_size", 1024));
//     }
//
// The first query or set fills the store from the INI files and the environment. Names ignore ASCII letter case.
// No query fails: a variable that is unset, or has no reading of the wanted type, yields the default.
// Every function may be called from any thread at any time, also while libraries load and unload.

#include <concepts>
#include <optional>
#include <string>
#include <utility>

#include "trelk/nuk/cfg_ini/cfg_ini_export.h"
#include "trelk/nuk/cfg_ini/cfg_ini_switches.h"
#include "trelk/nuk/cfg_ini/vystra_bool.h"

// ---- Queries ----

// "on", "1" and "true" are on, "off", "0" and "false" are off, in any letter case. Without a default, a known switch
// (spelled exactly, see cfg_ini_switches.h) falls back to its own default and any other name to off.
CFG_INI_EXPORT VYSTRA_BOOL cfg_is_on(const std::string& name);
CFG_INI_EXPORT VYSTRA_BOOL cfg_is_on(const std::string& name, bool default_value);

// Decimal digits and nothing else, after an optional "-" for the signed form. The number must fit the type.
CFG_INI_EXPORT int cfg_get_int_value(const std::string& name, int default_value);
CFG_INI_EXPORT unsigned cfg_get_uint_value(const std::string& name, unsigned default_value);

// The text as strtod reads it in the "C" locale. Only an empty text yields the default: "1.5x" reads as 1.5 and
// "abc" as 0, each with a debug message.
CFG_INI_EXPORT double cfg_get_double_value(const std::string& name, double default_value);
CFG_INI_EXPORT float cfg_get_float_value(const std::string& name, double default_value);

// The text of the variable; empty when it is unset.
CFG_INI_EXPORT std::string cfg_get_value(const std::string& name);

template <typename T>
concept CFG_INI_READABLE = std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, float> ||
    std::same_as<T, double> || std::same_as<T, std::string>;

// The library exports one function for each readable type rather than the constrained template: compilers name a
// constrained template's instances differently, and a program built by another compiler would not find them.
namespace CFG_INI_DETAIL {
CFG_INI_EXPORT std::optional<bool> cfg_read_as(const std::string& name, bool* type);
CFG_INI_EXPORT std::optional<int> cfg_read_as(const std::string& name, int* type);
CFG_INI_EXPORT std::optional<float> cfg_read_as(const std::string& name, float* type);
CFG_INI_EXPORT std::optional<double> cfg_read_as(const std::string& name, double* type);
CFG_INI_EXPORT std::optional<std::string> cfg_read_as(const std::string& name, std::string* type);
}  // namespace CFG_INI_DETAIL

// The reading of type T, if the variable has one. An empty text counts as no std::string.
template <CFG_INI_READABLE T>
std::optional<T> cfg_get_value_as(const std::string& name) {
    return CFG_INI_DETAIL::cfg_read_as(name, static_cast<T*>(nullptr));
}

template <CFG_INI_READABLE T>
T cfg_get_value_as(const std::string& name, T default_value) {
    return cfg_get_value_as<T>(name).value_or(std::move(default_value));
}

// The variables "debug_msg", "msg_debug_per_subsystem" and "debug_msg_level" (default 2), looked up again only after
// the store has changed. Any of the pointers may be null.
CFG_INI_EXPORT void cfg_check_debug_ini_values(bool* debug_msg, bool* per_subsystem, int* level);

// ---- Setters: they change the store in memory and never a file ----

CFG_INI_EXPORT void cfg_set_value(const std::string& name, const std::string& value);
CFG_INI_EXPORT void cfg_set_on(const std::string& name);
CFG_INI_EXPORT void cfg_set_off(const std::string& name);
CFG_INI_EXPORT void cfg_set_int_value(const std::string& name, int value);
CFG_INI_EXPORT void cfg_set_int_value(const char* name, int value);

// Sets every item of "a=1;b=2" or "a=1:b=2"; whichever of ";" and ":" occurs first is the separator. Items without a
// name or a value are skipped. Unless `plain` is true the variables count as external (see cfg_ini_usage.h).
CFG_INI_EXPORT void cfg_process_ini_string(const std::string& text, bool plain);

// ---- Files ----

// Replaces the store by the first "brenvox.ini" found in the current directory, $BRENVOX_INI, the home directory, its
// sub-directory ".vystra.brenvox", the module directory and the installation's "bin". BRENVOX_INI_DISABLED=1 switches
// the search off. The file $APPENDED_BRENVOX_INI and the items of $BRENVOX_INI_VARS are then laid over it, in this
// order. A file that is missing or unreadable counts as empty. Other threads never see a half-read store.
CFG_INI_EXPORT void cfg_read_ini_file();
CFG_INI_EXPORT void cfg_read_default_ini_file();

// The same with the given file in place of the search.
CFG_INI_EXPORT void cfg_read_ini_file(const std::string& path);

// Reads the project's own "brenvox.ini", or searches when it has none. With `regtest`, "regtest.ini" from the project
// or the search path is laid over the result. `proj_dirpath` is parsed as a path, so it names either a file in the
// project directory or the directory with its trailing "/". It must not be null.
CFG_INI_EXPORT void cfg_read_project_ini_file(const char* proj_dirpath, bool regtest);

// Drops the store and resets the typed globals. The next query reads the files again.
CFG_INI_EXPORT void cfg_close_ini_file();

// The path of the last file of each kind that was opened, or an empty text. The next read may overwrite the text.
CFG_INI_EXPORT const char* cfg_get_ini_file_path_name();
CFG_INI_EXPORT const char* cfg_get_regtest_ini_file_path_name();
CFG_INI_EXPORT const char* cfg_get_appended_envrionment_ini_file_path_name();
