#pragma once

// The user's preferences, kept in "brenvox2.ini" in $BRENVOX2_INI or the home directory.
//
// The file is loaded at the first lookup or set and holds a group of sections for each release. A release that finds
// no section of its own takes over the values of the newest earlier one. Sets stay in memory until a write.
// This store is independent of the INI variables of cfg_ini_reader.h.
// Not thread-safe: use it from one thread at a time. A null name or value is an internal error.

#include <string>

#include "trelk/nuk/cfg_ini/cfg_ini_export.h"

// One enumerator for each key, named like the key.
enum CFG_USER_INI_ENUMS : int {
#define CFG_USER_INI_KEY(key, ...) key,
#include "trelk/nuk/cfg_ini/cfg_user_ini_keys.inc"
#undef CFG_USER_INI_KEY
    CFG_USER_INI_END
};

// The stored value, else the key's default, else an empty text. Names ignore letter case.
CFG_INI_EXPORT std::string cfg_get_user_ini_value(const char* name);
CFG_INI_EXPORT std::string cfg_get_user_ini_value(CFG_USER_INI_ENUMS key);

// The leading number of the value; 0 when there is none.
CFG_INI_EXPORT int cfg_get_user_ini_int_value(CFG_USER_INI_ENUMS key);

// True for "on" and "1", false for "off" and "0", the default for anything else (including "true").
CFG_INI_EXPORT bool cfg_user_ini_is_on(CFG_USER_INI_ENUMS key, bool default_value);

// Whether the value is not empty. The key's default counts only with `use_defaults`.
CFG_INI_EXPORT bool cfg_does_ini_variable_have_value(CFG_USER_INI_ENUMS key, bool use_defaults);

// Each returns false and changes nothing for an unknown key, a value that the key does not allow, or a value with a
// line end. An empty value drops the key from the file at the next write.
CFG_INI_EXPORT bool cfg_set_user_ini_value(const char* name, const char* value);
CFG_INI_EXPORT bool cfg_set_user_ini_value(CFG_USER_INI_ENUMS key, const char* value);
CFG_INI_EXPORT bool cfg_set_user_ini_int_value(CFG_USER_INI_ENUMS key, int value);
CFG_INI_EXPORT bool cfg_set_user_ini_on(CFG_USER_INI_ENUMS key);
CFG_INI_EXPORT bool cfg_set_user_ini_off(CFG_USER_INI_ENUMS key);

// Replaces the file in one step by one that only its owner may read; does nothing while no store is loaded.
// On failure, and when the existing file could not be read or may not be written, the result is false and the file
// stays as it was.
CFG_INI_EXPORT bool cfg_write_user_ini_file();

// Writes, then drops the store whatever the result, so that the next lookup loads the file again.
CFG_INI_EXPORT bool cfg_write_and_close_user_ini_file();

// Fixed facts about a key; these load nothing. CFG_USER_INI_END gives empty texts. The registry texts say where
// earlier releases kept the preference and are empty for most keys.
CFG_INI_EXPORT std::string cfg_get_user_ini_ini_string(CFG_USER_INI_ENUMS key);
CFG_INI_EXPORT std::string cfg_get_user_ini_ini_desc(CFG_USER_INI_ENUMS key);
CFG_INI_EXPORT std::string cfg_get_user_ini_registry_string(CFG_USER_INI_ENUMS key);
CFG_INI_EXPORT std::string cfg_get_user_ini_registry_branch_string(CFG_USER_INI_ENUMS key);
CFG_INI_EXPORT std::string cfg_get_user_ini_registry_sub_branch_string(CFG_USER_INI_ENUMS key);
