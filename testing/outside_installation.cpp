#include "testing/outside_installation.h"

#include <filesystem>

#include "testing/files.h"

namespace brenvox_testing {

namespace fs = std::filesystem;

std::string copy_outside_installation(std::string_view name, CHILD_OPTIONS& options, const std::string& directory) {
    const fs::path copy = fs::absolute(directory) / name;
    fs::create_directories(copy.parent_path());
    fs::copy_file(staged_file(name), copy, fs::copy_options::overwrite_existing);
    options.environment["LD_LIBRARY_PATH"] = fs::path(staged_file(name)).parent_path();
    return copy;
}

}  // namespace brenvox_testing
