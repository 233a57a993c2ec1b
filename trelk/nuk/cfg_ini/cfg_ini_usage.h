#pragma once

// Reports on the INI store: where variables came from and which of them the process has asked for. Thread-safe.
// Apart from cfg_get_most_accessed, none of these causes the INI files to be read.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "trelk/nuk/cfg_ini/cfg_ini_export.h"

// Whether the variable was set by the main INI file or by inline variables, even if the program has changed it since.
CFG_INI_EXPORT bool cfg_ini_is_external(const std::string& name);

// Appends (name, number of lookups), busiest first. The variables "cfg_min_accessed_to_report" (default 0) and
// "cfg_max_to_report" (default 10) limit the list.
CFG_INI_EXPORT void cfg_get_most_accessed(std::vector<std::pair<std::string, std::string>>* out);

// The number of lookups of the busiest variable, with its name and text; per-module debug switches do not compete.
// A result of 0 leaves the arguments untouched.
CFG_INI_EXPORT unsigned long long cfg_get_single_most_accessed_ini(std::string& name, std::string& value);

// Add the non-empty variables that gave a query a usable reading, or that are external. Names already in `out` keep
// their values.
CFG_INI_EXPORT void cfg_get_used_variable_value_map(std::map<std::string, std::string>* out);
CFG_INI_EXPORT void cfg_get_external_variable_value_map(std::map<std::string, std::string>* out);
