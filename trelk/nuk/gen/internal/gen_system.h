#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the process set-up and the path functions ask of the operating system. Paths are the framework's path texts.

// With symbolic links resolved; "" when the file is unknown, or the library not loaded.
std::string gen_system_executable_file();
std::string gen_system_loaded_library_file(const std::string& file_name);

// Of the effective user's account; "" when it has none. It lies in gen_host_linux.cpp, beside the account's name.
std::string gen_system_home_directory();

// The value of an environment variable that holds a path or a list of them, as a path text; nothing when it is not
// set. A backslash in a name comes as U+F05C U+F05D, as in every other name from the kernel.
std::optional<std::string> gen_system_environment_path(const char* name);

// Sets an environment variable to a path, in the kernel's form that children take. Returns 0, or -1 on failure.
int gen_system_set_environment_path(const char* name, const std::string& path);

// Unpredictable bits, or nothing when the system gives none.
std::optional<uint32_t> gen_system_random_bits();
