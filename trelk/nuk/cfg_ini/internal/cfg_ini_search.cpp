#include "trelk/nuk/cfg_ini/internal/cfg_ini_search.h"

#include <vector>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/mem/mem_environment.h"

namespace {

constexpr size_t LONGEST_HOME_DIRECTORY = 1024;

std::string home_directory() {
    const std::string profile = cfg_get_environment("USERPROFILE");
    return profile.empty() ? cfg_get_environment("HOME") : profile;
}

// In the order of the search. An empty text stands for a place that is not known.
std::vector<std::string> search_directories() {
    std::vector<std::string> directories = {FIO_FILE_SYSTEM::get_current_directory(),
                                            cfg_get_environment("BRENVOX_INI")};
    if (const std::string home = home_directory(); !home.empty() && home.size() <= LONGEST_HOME_DIRECTORY) {
        directories.push_back(home);
        directories.push_back(cfg_path_in(home, ".vystra.brenvox"));
    }
    directories.push_back(gen_get_module_path());
    directories.push_back(gen_get_brenvox_path() + "bin");
    return directories;
}

}  // namespace

std::string cfg_get_environment(const char* name) {
    return mem_environment_text(name);
}

std::string cfg_path_in(std::string directory, const std::string& file_name) {
    if (!directory.empty() && !directory.ends_with('/')) {
        directory += '/';
    }
    return directory + file_name;
}

std::string cfg_search_ini_file(const std::string& file_name) {
    if (cfg_get_environment("BRENVOX_INI_DISABLED") == "1") {
        return {};
    }
    for (const std::string& directory : search_directories()) {
        // The path stays a plain text: in a FIO_PATH, an over-long environment variable would end the process.
        std::string path = cfg_path_in(directory, file_name);
        if (!directory.empty() && FIO_FILE_SYSTEM::exists(path)) {
            return path;
        }
    }
    return {};
}
