#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_check.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_debug.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_search.h"
#include "trelk/nuk/cfg_ini/internal/cfg_user_ini_document.h"
#include "trelk/nuk/cfg_ini/internal/cfg_user_ini_table.h"
#include "trelk/nuk/fio/fio_file_replacement.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/fio_resolved_name.h"
#include "trelk/nuk/gen/paths/gen_path.h"
#include "trelk/nuk/gen/paths/gen_temp.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/ver/ver_build.h"
#include "trelk/nuk/ver/ver_versions.h"

namespace {

struct PREFERENCES {
    CFG_USER_INI_DOCUMENT document;
    bool load_failed = false;  // writing would wipe whatever could not be read
};

// Owned. A smart pointer would have a destructor, and messages consult the preferences until the very end.
constinit PREFERENCES* loaded_preferences = nullptr;

// The preferences that the general utilities need to know.
constexpr std::pair<CFG_USER_INI_ENUMS, void (*)(std::string)> SEARCH_PATH_KEYS[] = {
    {USER_LIBRARIES, gen_set_user_library_paths},
    {USER_IP_SEARCH_PATHS, gen_set_user_ip_search_paths},
};

const char* name_of(CFG_USER_INI_ENUMS key) {
    return cfg_user_ini_key_info(key).name;
}

std::string section_of(const CFG_USER_INI_KEY_INFO& key, const std::string& version) {
    return std::string(key.base_section) + " " + version + "_veldan";
}

std::string file_path() {
    const std::string chosen = cfg_get_environment("BRENVOX2_INI");
    return cfg_path_in(FIO_FILE_SYSTEM::is_directory(chosen) ? chosen : gen_get_user_profile_directory(),
                       "brenvox2.ini");
}

void load_file(PREFERENCES& preferences) {
    const std::string path = file_path();
    // A pipe or a device would have the reader wait, maybe for ever, for preferences that are not there, and a write
    // refuses them. A directory fails to be read, and is then not replaced.
    const std::optional<FIO_RESOLVED_NAME> resolved = fio_resolve_name(path);
    if (!resolved || (resolved->kind != OSI_FILE_KIND::REGULAR && resolved->kind != OSI_FILE_KIND::DIRECTORY)) {
        return;
    }
    std::vystra_ifstream file(path);
    preferences.document.read(file);
    preferences.load_failed = !file.is_open() || file.bad();
    for (const auto& [key, announce] : SEARCH_PATH_KEYS) {
        if (const std::string paths = cfg_get_user_ini_value(key); !paths.empty()) {
            announce(paths);
        }
    }
}

CFG_USER_INI_DOCUMENT& document() {
    if (loaded_preferences == nullptr) {
        loaded_preferences = new PREFERENCES;
        load_file(*loaded_preferences);
    }
    return loaded_preferences->document;
}

std::optional<std::string> find_in_earlier_releases(const CFG_USER_INI_KEY_INFO& key) {
    for (const std::string& version : ver_get_all_versions()) {
        if (std::optional<std::string> value = document().find(section_of(key, version), key.name)) {
            return value;
        }
    }
    return document().find(key.base_section, key.name);
}

std::string look_up(const char* name, bool use_defaults) {
    CFG_INI_CHECK(name != NULL);
    const CFG_USER_INI_DOCUMENT& stored = document();
    const CFG_USER_INI_KEY_INFO* key = cfg_user_ini_find_key(name);
    if (key == nullptr) {
        return {};
    }

    const std::string section = section_of(*key, ver_get_version());
    std::optional<std::string> value = stored.find(section, name);
    if (!value && !stored.has_section(section)) {
        value = find_in_earlier_releases(*key);
        if (value) {
            cfg_set_user_ini_value(name, value->c_str());
        }
    }
    if (value && !value->empty()) {
        return *value;
    }
    return use_defaults ? key->default_text : "";
}

// The file holds credentials. A device in its place is not ours to change.
bool restrict_to_owner(const std::string& path) {
    using std::filesystem::perms;
    std::error_code error;
    if (FIO_FILE_SYSTEM::is_regular_file(path)) {
        std::filesystem::permissions(path, perms::owner_read | perms::owner_write, error);
    }
    return !error;
}

}  // namespace

std::string cfg_get_user_ini_value(const char* name) {
    return look_up(name, true);
}

std::string cfg_get_user_ini_value(CFG_USER_INI_ENUMS key) {
    return look_up(name_of(key), true);
}

int cfg_get_user_ini_int_value(CFG_USER_INI_ENUMS key) {
    return std::atoi(cfg_get_user_ini_value(key).c_str());
}

bool cfg_user_ini_is_on(CFG_USER_INI_ENUMS key, bool default_value) {
    return mem_parse_switch(cfg_get_user_ini_value(key)).value_or(default_value);
}

bool cfg_does_ini_variable_have_value(CFG_USER_INI_ENUMS key, bool use_defaults) {
    return !look_up(name_of(key), use_defaults).empty();
}

bool cfg_set_user_ini_value(const char* name, const char* value) {
    CFG_INI_CHECK(name != NULL);
    CFG_INI_CHECK(value != NULL);
    CFG_USER_INI_DOCUMENT& stored = document();
    const CFG_USER_INI_KEY_INFO* key = cfg_user_ini_find_key(name);
    if (key == nullptr || !key->allows(value) || std::strpbrk(value, "\r\n") != nullptr) {
        return false;
    }

    stored.set(section_of(*key, ver_get_version()), name, value);
    for (const auto& [search_path_key, announce] : SEARCH_PATH_KEYS) {
        if (key == &cfg_user_ini_key_info(search_path_key)) {
            announce(value);
        }
    }
    return true;
}

bool cfg_set_user_ini_value(CFG_USER_INI_ENUMS key, const char* value) {
    return cfg_set_user_ini_value(name_of(key), value);
}

bool cfg_set_user_ini_int_value(CFG_USER_INI_ENUMS key, int value) {
    return cfg_set_user_ini_value(key, std::to_string(value).c_str());
}

bool cfg_set_user_ini_on(CFG_USER_INI_ENUMS key) {
    return cfg_set_user_ini_value(key, "on");
}

bool cfg_set_user_ini_off(CFG_USER_INI_ENUMS key) {
    return cfg_set_user_ini_value(key, "off");
}

bool cfg_write_user_ini_file() {
    if (loaded_preferences == nullptr) {
        return true;
    }
    if (loaded_preferences->load_failed) {
        return false;
    }
    const std::string path = file_path();
    cfg_ini_debug("writing ini file: %s", path.c_str());
    // They hold credentials, which go to no pipe, terminal or device.
    if (const std::optional<FIO_RESOLVED_NAME> resolved = fio_resolve_name(path);
        resolved && osi_store_action(OSI_STORE::PREFERENCES, resolved->kind) == OSI_FILE_ACTION::REFUSE) {
        cfg_ini_debug("%s: %s", path.c_str(), osi_refusal_text(OSI_STORE::PREFERENCES, resolved->kind).c_str());
        errno = resolved->kind == OSI_FILE_KIND::DIRECTORY ? EISDIR : EINVAL;
        return false;
    }
    // A writer killed at the wrong moment, on a file system that keeps no nameless files, leaves its work file beside
    // the preferences; only the preferences' own are removed.
    FIO_FILE_REPLACEMENT::remove_abandoned_work_files(path);
    FIO_FILE_REPLACEMENT file(path);
    return file.is_open() && restrict_to_owner(file.temporary_path()) && file.write(document().text()) && file.commit();
}

bool cfg_write_and_close_user_ini_file() {
    const bool written = cfg_write_user_ini_file();
    delete std::exchange(loaded_preferences, nullptr);
    return written;
}

std::string cfg_get_user_ini_ini_string(CFG_USER_INI_ENUMS key) {
    return name_of(key);
}

std::string cfg_get_user_ini_ini_desc(CFG_USER_INI_ENUMS key) {
    return cfg_user_ini_key_info(key).description;
}

std::string cfg_get_user_ini_registry_string(CFG_USER_INI_ENUMS key) {
    return cfg_user_ini_key_info(key).registry_name;
}

std::string cfg_get_user_ini_registry_branch_string(CFG_USER_INI_ENUMS key) {
    return cfg_user_ini_key_info(key).registry_branch;
}

std::string cfg_get_user_ini_registry_sub_branch_string(CFG_USER_INI_ENUMS key) {
    return cfg_user_ini_key_info(key).registry_sub_branch;
}
