#include "trelk/nuk/ytcl/internal/ytcl_installation.h"

#include <algorithm>

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/ytcl/help/ytcl_help_files.h"
#include "trelk/nuk/ytcl/internal/ytcl_debug.h"
#include "trelk/nuk/ytcl/internal/ytcl_package_registry.h"

bool ytcl_is_internal_mode() {
    static const bool on = cfg_is_on("zexe_internal_use") || cfg_is_on("tcl_internal_mode");
    return on;
}

bool ytcl_is_advanced_mode() {
    static const bool on = cfg_is_on("tcl_advanced_mode");
    return on;
}

std::string ytcl_get_program_name() {
    return FIO_PATH(gen_get_executable_filename()).base();
}

std::string ytcl_get_tcl_directory() {
    return gen_get_common_data_fullpath() + "/tcl/";
}

std::string ytcl_get_init_directory() {
    return gen_get_tcl_internal_fullpath() + "init/";
}

std::string ytcl_get_package_file(const std::string& directory, const char* package, std::string_view suffix) {
    const std::string name = ytcl_get_short_package_name(package);
    if (name.find_first_of("/\\") != std::string::npos) {
        return {};
    }
    return directory + name + std::string(suffix);
}

std::vector<std::string> ytcl_find_init_files(const char* pattern) {
    const std::string directory = ytcl_get_init_directory();
    FIO_FIND_DATA entry;
    const FIO_FIND_HANDLE listing = FIO_FILE_SYSTEM::findfirst((directory + pattern).c_str(), &entry);
    if (listing == FIO_INVALID_FIND_HANDLE) {
        ytcl_debug("No search files found!");
        return {};
    }
    std::vector<std::string> paths;
    do {
        paths.push_back(directory + entry.name);
    } while (FIO_FILE_SYSTEM::findnext(listing, &entry) == 0);
    FIO_FILE_SYSTEM::findclose(listing);
    std::ranges::sort(paths);
    return paths;
}

std::optional<std::vector<std::string>> ytcl_read_complete_lines(const std::string& path) {
    std::vystra_ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    for (std::string line; ytcl_read_whole_line(in, &line) && in.good();) {
        lines.push_back(line);
    }
    return lines;
}
