#include "trelk/nuk/ver/ver_patches.h"

#include <fstream>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/ver/internal/ver_patch_marks.h"
#include "trelk/nuk/ver/ver_build.h"

namespace {

constexpr const char* PATCH_LOG_NAME = "brenvox_patch_log.txt";

struct INSTALLED_PATCHES {
    std::vector<std::string> identifiers;
    int database_mark_sum = 0;
};

// Never destroyed: a crash report may ask for the version while the process exits.
INSTALLED_PATCHES& installed_patches() {
    static BRENVOX_NO_DESTRUCTOR<INSTALLED_PATCHES> patches;
    return *patches;
}

void add_patch(INSTALLED_PATCHES& patches, std::string line) {
    if (const size_t semicolon = line.find(';'); semicolon != std::string::npos) {
        // Anything but a digit is no mark: as a negative one it could cancel the marks of other patches.
        if (const char mark = line[semicolon + 1]; mark >= '0' && mark <= '9') {
            patches.database_mark_sum += mark - '0';
        }
        line.erase(semicolon);
    }
    std::erase(patches.identifiers, line);
    patches.identifiers.push_back(std::move(line));
}

}  // namespace

void ver_set_module_path(const char* directory) {
    if (directory == nullptr) {
        return;
    }
    const std::string log = std::string(directory) + '/' + PATCH_LOG_NAME;
    if (osi_exists(log.c_str())) {
        ver_read_velk_patch_file(log);
    }
}

bool ver_read_velk_patch_file(const std::string& path) {
    INSTALLED_PATCHES& patches = installed_patches();
    patches = {};
    std::ifstream log(osi_native_path(path));
    for (std::string line; std::getline(log, line);) {
        if (!line.empty()) {
            add_patch(patches, line);
        }
    }
    return log.is_open() && !log.bad();
}

const std::vector<std::string>& ver_get_velk_patches_list() {
    return installed_patches().identifiers;
}

std::string ver_get_velk_patches_string() {
    std::string text;
    for (const std::string& identifier : installed_patches().identifiers) {
        if (!text.empty()) {
            text += ',';
        }
        text += ver_get_minor_version() + identifier;
    }
    return text;
}

bool ver_patches_change_database() {
    return installed_patches().database_mark_sum != 0;
}
