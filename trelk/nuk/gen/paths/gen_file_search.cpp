#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/internal/gen_system.h"
#include "trelk/nuk/gen/paths/gen_path.h"
#include "trelk/nuk/gen/paths/internal/gen_search_lists.h"

namespace {

std::unordered_map<std::string, FIO_PATH> s_find_file_cache;

bool is_empty(const FIO_PATH& path) {
    return path.access_fullpath().empty();
}

FIO_PATH find_in(FIO_FIND* list, const FIO_PATH& name) {
    if (list == nullptr || is_empty(name)) {
        return {};
    }
    if (name.relative()) {
        return list->find_first_relative_path(name);
    }
    return FIO_FILE_SYSTEM::exists(name) ? name : FIO_PATH();
}

FIO_PATH simplified(FIO_PATH path) {
    path.become_simplified();
    return path;
}

FIO_PATH beside(const char* file, const FIO_PATH& name) {
    return simplified(FIO_PATH(file).full_directory() + name.fullpath());
}

void store(std::string* output, const FIO_PATH& path) {
    if (output != nullptr) {
        *output = path.fullpath();
    }
}

}  // namespace

FIO_PATH gen_find_file(const std::string& name) {
    const FIO_PATH path = name;
    for (const GEN_SEARCH_STEP& step : gen_search_steps()) {
        if (FIO_PATH found = find_in(step.prepare_list(), path); !is_empty(found) || path.absolute()) {
            return found;
        }
    }
    return {};
}

FIO_PATH gen_find_file_cache_assisted(const std::string& name) {
    auto known = s_find_file_cache.find(name);
    if (known == s_find_file_cache.end()) {
        known = s_find_file_cache.emplace(name, gen_find_file(name)).first;
    }
    return known->second;
}

void gen_destroy_find_file_cache() {
    s_find_file_cache.clear();
}

FIO_PATH gen_find_eda_file(const std::string& name) {
    return find_in(gen_eda_library_list(), name);
}

std::string gen_find_in_path(const std::string& name, bool /*unused*/) {
    std::istringstream directories(gen_system_environment_path("PATH").value_or(""));
    for (std::string directory; std::getline(directories, directory, ':');) {
        const FIO_PATH candidate(directory, name);
        if (!directory.empty() && candidate.is_legal_length() &&
            FIO_FILE_SYSTEM::is_regular_file(candidate.fullpath())) {
            return candidate.fullpath();
        }
    }
    return "";
}

bool gen_find_include_file(const char* name, const char* including_file, const char* including_file_as_named,
                           std::string* found, std::string* found_as_named) {
    store(found, {});
    store(found_as_named, {});
    if (name == nullptr) {
        return false;
    }
    if (const FIO_PATH searched = gen_find_file(name); !is_empty(searched)) {
        store(found, simplified(searched));
        return true;
    }

    const FIO_PATH path = name;
    if (including_file == nullptr || is_empty(path) || path.absolute()) {
        return false;
    }
    const FIO_PATH neighbour = beside(including_file, path);
    if (!FIO_FILE_SYSTEM::exists(neighbour)) {
        return false;
    }
    store(found, neighbour);
    store(found_as_named, beside(including_file_as_named, path));
    return true;
}
