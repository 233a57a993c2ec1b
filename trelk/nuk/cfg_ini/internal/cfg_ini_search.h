#pragma once

// Where INI files are looked for.

#include <string>

// The value of an environment variable; empty when it is not set.
std::string cfg_get_environment(const char* name);

// The path of `file_name` in `directory`, which may lack its trailing "/".
std::string cfg_path_in(std::string directory, const std::string& file_name);

// The first file of this name along the search path; empty when there is none or the search is switched off.
std::string cfg_search_ini_file(const std::string& file_name);
