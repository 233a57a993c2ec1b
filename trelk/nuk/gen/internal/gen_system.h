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

// Unpredictable bits, or nothing when the system gives none.
std::optional<uint32_t> gen_system_random_bits();
