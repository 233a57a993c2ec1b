#pragma once

// What is fixed about each user preference.

#include <span>
#include <string>

#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"

struct CFG_USER_INI_KEY_INFO {
    bool allows(const char* value) const;

    const char* name = "";
    const char* base_section = "";
    std::span<const char* const> allowed_values = {};  // empty: any value
    const char* default_text = "";
    const char* registry_name = "";
    const char* registry_branch = "";
    const char* description = "";
    const char* registry_sub_branch = "";
};

// CFG_USER_INI_END has a row of empty texts; beyond it lies an internal error.
const CFG_USER_INI_KEY_INFO& cfg_user_ini_key_info(CFG_USER_INI_ENUMS key);

// Ignores letter case. Null for an unknown name.
const CFG_USER_INI_KEY_INFO* cfg_user_ini_find_key(const char* name);

// The key that replaced a name of earlier releases; any other name comes back as it is.
std::string cfg_user_ini_current_name(const std::string& name);
