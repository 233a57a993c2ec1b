#include "trelk/nuk/gen/paths/internal/gen_search_lists.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "trelk/nuk/gen/internal/gen_system.h"
#include "trelk/nuk/gen/paths/gen_project.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/mem/mem_settings.h"

namespace {

// A text of ';'-separated directories, and the search list made from it.
class LIBRARY_PATHS {
public:
    // An existing list is refilled in place, because callers may hold a pointer into it.
    void set(std::string text) {
        m_text = std::move(text);
        if (m_list) {
            m_list->init(m_text);
        } else {
            m_list.emplace(m_text);
        }
    }

    const std::string& text() const { return m_text; }
    std::list<FIO_PATH>* directories() { return m_list ? m_list->get_paths() : nullptr; }

    FIO_FIND* prepare_list() {
        if (!m_list) {
            return nullptr;
        }
        m_list->set_directory_for_results_to_become_absolute_to(gen_get_project_dir_path().c_str());
        return &*m_list;
    }

private:
    std::string m_text;
    std::optional<FIO_FIND> m_list;
};

LIBRARY_PATHS s_project_libraries;
LIBRARY_PATHS s_user_libraries;
LIBRARY_PATHS s_environment_libraries;
bool s_environment_was_read = false;
std::optional<FIO_FIND> s_default_libraries;
std::optional<FIO_FIND> s_eda_libraries;
std::string s_user_ip_search_paths;

FIO_FIND* environment_library_list() {
    if (!std::exchange(s_environment_was_read, true)) {
        if (const std::string text = gen_system_environment_path("BRENVOX_LIBRARY_PATHS").value_or(""); !text.empty()) {
            s_environment_libraries.set(text);
        }
    }
    return s_environment_libraries.prepare_list();
}

constexpr GEN_SEARCH_STEP SEARCH_STEPS[] = {
    {GEN_PATHS_PROJECT_DIRECTORY, gen_project_directory_list},
    {GEN_PATHS_DATABASE_DIRECTORY, gen_database_directory_list},
    {GEN_PATHS_PROJECT_LIBRARIES, [] { return s_project_libraries.prepare_list(); }},
    {GEN_PATHS_USER_LIBRARIES, [] { return s_user_libraries.prepare_list(); }},
    {GEN_PATHS_ENVIRONMENT_LIBRARIES, environment_library_list},
    {GEN_PATHS_DEFAULT_LIBRARIES, gen_project_kalvoid_list},
    {GEN_PATHS_DEFAULT_LIBRARIES, gen_default_library_list},
};

void build_installed_lists_once() {
    if (s_default_libraries) {
        return;
    }
    const bool with_new_kalvoids = mem_cfg_is_on("synth_enable_new_kalvoids", false);
    const bool with_kalvoids_under_test = mem_cfg_is_on("synth_enable_kalvoids_under_test", false);
    std::list<FIO_PATH> defaults;
    std::list<FIO_PATH> eda;
    for (int type = 0; type < GEN_LIB_SIZE; ++type) {
        const bool is_new_kalvoids = type >= GEN_LIB_NEW_KALVOIDS_CAVREL && type <= GEN_LIB_NEW_KALVOIDS_COMMON;
        if ((is_new_kalvoids && !with_new_kalvoids) ||
            (type == GEN_LIB_KALVOIDS_UNDER_TEST && !with_kalvoids_under_test)) {
            continue;
        }
        const bool is_eda = type >= GEN_LIB_VITAL && type <= GEN_LIB_OUTSIDE_SYNTHESIS;
        (is_eda ? eda : defaults).emplace_back(gen_get_library_path(static_cast<GEN_LIBRARY_TYPE>(type)));
    }
    s_default_libraries.emplace(defaults);
    s_eda_libraries.emplace(eda);
}

std::list<FIO_PATH> split(const std::string& directories) {
    return *FIO_FIND(directories).get_paths();
}

// Lets `edit` change the project's list; when that adds or removes entries, the text follows.
template <class EDIT>
void edit_project_libraries(EDIT edit) {
    std::list<FIO_PATH>& listed = *s_project_libraries.directories();
    const size_t old_size = listed.size();
    edit(listed);
    if (listed.size() == old_size) {
        return;
    }
    std::string text;
    for (const FIO_PATH& directory : listed) {
        text.append(text.empty() ? "" : ";").append(directory.fullpath());
    }
    s_project_libraries.set(text);
}

}  // namespace

std::span<const GEN_SEARCH_STEP> gen_search_steps() {
    return SEARCH_STEPS;
}

FIO_FIND* gen_default_library_list() {
    build_installed_lists_once();
    return &*s_default_libraries;
}

FIO_FIND* gen_eda_library_list() {
    build_installed_lists_once();
    return &*s_eda_libraries;
}

std::list<FIO_PATH>* gen_get_default_lib_fio_paths() {
    return gen_default_library_list()->get_paths();
}

std::list<FIO_PATH>* gen_project_lib_fio_paths() {
    return s_project_libraries.directories();
}

void gen_set_project_library_paths(std::string directories) {
    s_project_libraries.set(std::move(directories));
}

void gen_append_project_library_paths(const std::string& directories) {
    if (directories.empty()) {
        return;
    }
    if (s_project_libraries.directories() == nullptr) {
        s_project_libraries.set("");
    }
    edit_project_libraries([&](std::list<FIO_PATH>& listed) {
        for (const FIO_PATH& directory : split(directories)) {
            if (std::find(listed.begin(), listed.end(), directory) == listed.end()) {
                listed.push_back(directory);
            }
        }
    });
}

void gen_remove_project_library_paths(const std::string& directories) {
    if (s_project_libraries.text().empty()) {
        return;
    }
    edit_project_libraries([&](std::list<FIO_PATH>& listed) {
        for (const FIO_PATH& directory : split(directories)) {
            listed.remove(directory);
        }
    });
}

std::string gen_get_project_library_paths() {
    return s_project_libraries.text();
}

void gen_set_user_library_paths(std::string directories) {
    s_user_libraries.set(std::move(directories));
}

std::string gen_get_user_library_paths() {
    return s_user_libraries.text();
}

void gen_set_user_ip_search_paths(std::string directories) {
    s_user_ip_search_paths = std::move(directories);
}

std::string gen_get_user_ip_search_paths() {
    return s_user_ip_search_paths;
}
