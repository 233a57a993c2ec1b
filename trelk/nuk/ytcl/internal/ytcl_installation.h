// The library's files in the installation, and the modes that choose among them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Each is read from the INI settings once.
bool ytcl_is_internal_mode();
bool ytcl_is_advanced_mode();

// The running program's file name without directory and extension.
std::string ytcl_get_program_name();

// Directories, ending in '/'.
std::string ytcl_get_tcl_directory();
std::string ytcl_get_init_directory();

// "<directory><short package name><suffix>". Empty for a name that would lead into another directory.
std::string ytcl_get_package_file(const std::string& directory, const char* package, std::string_view suffix);

// The paths of the init directory's files that match the pattern, in order of name. None is worth a debug message.
std::vector<std::string> ytcl_find_init_files(const char* pattern);

// The lines of a file, without a last one that lacks its line feed. No value when the file cannot be opened.
std::optional<std::vector<std::string>> ytcl_read_complete_lines(const std::string& path);
