#pragma once

// Settings for the libraries below the INI library. That library fills the three slots while it is loaded; an empty
// slot means that the environment variable of the same name answers. A null name gives the default. Thread-safe.

#include <optional>
#include <string>
#include <string_view>

#include "trelk/nuk/mem/mem_export.h"

// A switch's text: "on" and "1" are true, "off" and "0" false, in any case; anything else, the empty text included,
// is no switch.
MEM_EXPORT std::optional<bool> mem_parse_switch(std::string_view text);

// In the environment "on" and "1" are true, "off" and "0" false, in any case; anything else is the default.
MEM_EXPORT bool mem_cfg_is_on(const char* name, bool default_value);

// In the environment an unset or empty variable is the default, and a text that is no number is 0.
MEM_EXPORT int mem_cfg_get_int_value(const char* name, int default_value);

// Empty when the setting is not there.
MEM_EXPORT std::string mem_cfg_get_value(const char* name);

// Null empties a slot.
MEM_EXPORT void mem_set_cfg_is_on_callback(bool (*callback)(const char* name, bool default_value));
MEM_EXPORT void mem_set_cfg_get_int_value_callback(void (*callback)(const char* name, int* out, int default_value));
MEM_EXPORT void mem_set_cfg_get_value_callback(void (*callback)(const char* name, std::string* out));
