#include "trelk/nuk/cfg_ini/internal/cfg_ini_search.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/mem/mem_environment.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_native_file_resolver.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

constexpr size_t LONGEST_HOME_DIRECTORY = 1024;
// Far more than any configuration holds; a device that never ends stops here.
constexpr size_t MOST_PIPED_BYTES = size_t{1} << 20;
constexpr std::chrono::milliseconds LONGEST_PIPE_WAIT{1000};

std::atomic<bool> told_of_skipped_file = false;

// Whether a file in the working directory may set what the program does.
bool is_trusted(const std::string& path) {
    const std::optional<OSI_RESOLVED_NAME> resolved = osi_resolve_name(osi_native_path(path));
    if (resolved && !resolved->foreign()) {
        return true;
    }
    if (!told_of_skipped_file.exchange(true)) {
        std::fprintf(stderr, "%s is not read: it belongs to another user, or others may change it\n", path.c_str());
        std::fflush(stderr);
    }
    return false;
}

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
    const std::vector<std::string> directories = search_directories();
    for (const std::string& directory : directories) {
        // The path stays a plain text: in a FIO_PATH, an over-long environment variable would end the process.
        std::string path = cfg_path_in(directory, file_name);
        if (!directory.empty() && FIO_FILE_SYSTEM::exists(path) &&
            (&directory != &directories.front() || is_trusted(path))) {
            return path;
        }
    }
    return {};
}

std::optional<std::string> cfg_read_ini_text(const std::string& path) {
    const std::optional<OSI_RESOLVED_NAME> resolved = osi_resolve_name(osi_native_path(path));
    if (!resolved) {
        return std::nullopt;
    }
    const OSI_FILE_ACTION action = osi_store_action(OSI_STORE::INI_READER, resolved->kind);
    if (action != OSI_FILE_ACTION::READ && action != OSI_FILE_ACTION::READ_BOUNDED) {
        return std::nullopt;
    }
    const OSI_DESCRIPTOR file = osi_open_resolved_for_reading(*resolved);
    if (!file) {
        return std::nullopt;
    }
    const bool bounded = action == OSI_FILE_ACTION::READ_BOUNDED;
    std::optional<OSI_BOUNDED_READ> read = osi_read_bounded(file.get(), bounded ? MOST_PIPED_BYTES : SIZE_MAX,
                                                            bounded ? LONGEST_PIPE_WAIT : std::chrono::milliseconds(0));
    if (!read) {
        return std::nullopt;
    }
    if (!read->complete) {
        read->bytes.erase(read->bytes.rfind('\n') + 1);  // a line that was cut off is no setting
        std::fprintf(stderr, "%s is not read to its end: it did not end within %zu bytes and %lld ms\n", path.c_str(),
                     MOST_PIPED_BYTES, static_cast<long long>(LONGEST_PIPE_WAIT.count()));
        std::fflush(stderr);
    }
    return std::move(read->bytes);
}
