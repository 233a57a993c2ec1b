#pragma once

// Where INI files are looked for.

#include <string>

// The value of an environment variable; empty when it is not set.
std::string cfg_get_environment(const char* name);

// The path of `file_name` in `directory`, which may lack its trailing "/".
std::string cfg_path_in(std::string directory, const std::string& file_name);

#include <optional>

// The first file of this name along the search path; empty when there is none or the search is switched off. One in
// the working directory counts only when it belongs to the user or to root and nobody else may write it: anyone may
// leave a file in a shared directory, and the settings decide which files a program writes and what it runs. The
// first one skipped is said once on standard error.
std::string cfg_search_ini_file(const std::string& file_name);

// The text of a configuration file, read as the table of stores has it: a regular file whole, a pipe, a terminal or a
// device up to a limit and for no longer than a moment, so that none holds up the start of a program. No value when
// there is nothing to read: the file is missing, a directory, or cannot be opened.
std::optional<std::string> cfg_read_ini_text(const std::string& path);
