#pragma once

#include <string>
#include <string_view>
#include <vector>

// Plain file access that does not go through the libraries under test. Failures throw.
namespace brenvox_testing {

std::string read_file(const std::string& path);

// Creates missing parent directories and replaces an existing file.
void write_file(const std::string& path, std::string_view content);

// True for any kind of entry, a dangling link included.
bool file_exists(const std::string& path);

// The names in a directory, sorted.
std::vector<std::string> list_directory(const std::string& path);

// The absolute name of a program or library that was built beside the running test.
std::string staged_file(std::string_view name);

// The absolute name of a file given from the repository root.
std::string source_file(std::string_view name);

}  // namespace brenvox_testing
