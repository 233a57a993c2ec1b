// Filling and dropping the store. The queries are in cfg_ini_queries.cpp.
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

#include <array>
#include <optional>
#include <sstream>

#include "trelk/nuk/cfg_ini/cfg_ini_dyn.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_check.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_search.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_store.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_syntax.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/mem/mem_messages.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/ver/ver_build.h"

namespace {

using PATH_BUFFER = std::array<char, 1024>;

constinit PATH_BUFFER main_file_path{};
constinit PATH_BUFFER regtest_file_path{};
constinit PATH_BUFFER appended_file_path{};

constexpr char REGTEST_FILE_NAME[] = "regtest.ini";

std::string main_file_name() {
    return std::string(ver_get_vystra_product_filename()) + ".ini";
}

void apply_file(const std::string& path, CFG_INI_ORIGIN origin, PATH_BUFFER& opened_path) {
    if (path.empty()) {
        return;
    }
    const std::optional<std::string> text = cfg_read_ini_text(path);
    if (!text) {
        return;
    }
    std::istringstream file(*text);
    gen_strlcpy(opened_path.data(), path.c_str(), opened_path.size());
    bool first = true;
    for (std::string line; cfg_read_line(file, line, first); first = false) {
        if (const std::optional<CFG_INI_ITEM> item = cfg_parse_line(line)) {
            cfg_store_set(item->name, item->value, origin);
        }
    }
}

// The main file is located only once the new store exists, so that a query made on the way starts no second read.
template <typename LOCATOR>
void replace_store(LOCATOR locate_main_file) {
    const CFG_INI_LOCK lock;
    const MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT quiet_memory_manager;
    cfg_store_restart();
    apply_file(locate_main_file(), CFG_INI_ORIGIN::EXTERNAL, main_file_path);
    apply_file(cfg_get_environment("APPENDED_BRENVOX_INI"), CFG_INI_ORIGIN::PLAIN, appended_file_path);
    cfg_process_ini_string(cfg_get_environment("BRENVOX_INI_VARS"), false);
}

std::string locate_project_file(const FIO_PATH& project, const std::string& file_name) {
    const std::string path = project.full_directory() + file_name;
    return FIO_FILE_SYSTEM::exists(path) ? path : cfg_search_ini_file(file_name);
}

// Answers the memory manager's questions for as long as the library is loaded.
class LIBRARY_LIFETIME {
public:
    LIBRARY_LIFETIME() {
        const CFG_INI_LOCK lock;  // creating the mutex allocates, which must not lead back here
        mem_set_cfg_is_on_callback(cfg_dyn_is_on);
        mem_set_cfg_get_int_value_callback(cfg_dyn_get_int_value);
        mem_set_cfg_get_value_callback(cfg_dyn_get_value);
    }

    ~LIBRARY_LIFETIME() {
        mem_set_cfg_is_on_callback(nullptr);
        mem_set_cfg_get_int_value_callback(nullptr);
        mem_set_cfg_get_value_callback(nullptr);
        cfg_close_ini_file();
    }
};

const LIBRARY_LIFETIME library_lifetime;

}  // namespace

void cfg_process_ini_string(const std::string& text, bool plain) {
    const CFG_INI_LOCK lock;
    for (const CFG_INI_ITEM& item : cfg_parse_inline_items(text)) {
        cfg_store_set(item.name, item.value, plain ? CFG_INI_ORIGIN::PLAIN : CFG_INI_ORIGIN::EXTERNAL);
    }
}

void cfg_read_ini_file() {
    replace_store([] { return cfg_search_ini_file(main_file_name()); });
}

void cfg_read_default_ini_file() {
    cfg_read_ini_file();
}

void cfg_read_ini_file(const std::string& path) {
    replace_store([&] { return path; });
}

void cfg_read_project_ini_file(const char* proj_dirpath, bool regtest) {
    CFG_INI_CHECK(proj_dirpath != NULL);
    const FIO_PATH project(proj_dirpath);
    const CFG_INI_LOCK lock;
    replace_store([&] { return locate_project_file(project, main_file_name()); });
    if (regtest) {
        apply_file(locate_project_file(project, REGTEST_FILE_NAME), CFG_INI_ORIGIN::PLAIN, regtest_file_path);
    }
}

void cfg_close_ini_file() {
    const CFG_INI_LOCK lock;
    cfg_store_close();
}

const char* cfg_get_ini_file_path_name() {
    return main_file_path.data();
}

const char* cfg_get_regtest_ini_file_path_name() {
    return regtest_file_path.data();
}

const char* cfg_get_appended_envrionment_ini_file_path_name() {
    return appended_file_path.data();
}
