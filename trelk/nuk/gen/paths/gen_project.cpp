#include "trelk/nuk/gen/paths/gen_project.h"

#include <optional>
#include <string_view>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/internal/gen_debug.h"
#include "trelk/nuk/gen/paths/internal/gen_directory_text.h"
#include "trelk/nuk/gen/paths/internal/gen_search_lists.h"
#include "trelk/nuk/gen/text/gen_cstring.h"

const char GEN_DB_DIR_NAME[] = "db";
const char GEN_ZDV_DIR_NAME[] = "zdv";
const char GEN_TOV_DIR_NAME[] = "tov";
const char GEN_PROJECT_KALVOIDS_DIR_NAME[] = "kalvoids";
const char GEN_INCR_DB_DIR_NAME[] = "staged_db";
const char GEN_VARIANT_DIR_NAME[] = "variant";

namespace {

// A directory, and the search list that holds nothing else.
class SEARCHED_DIRECTORY {
public:
    void set(const std::string& text) {
        m_path = text;
        // Not built from the text, which would be split where the name holds a ';'.
        std::list<FIO_PATH> directories;
        if (!text.empty()) {
            directories.emplace_back(gen_with_final_separator(text));
        }
        m_list.emplace(directories);
    }

    bool is_set() const { return m_list.has_value(); }
    const FIO_PATH& path() const { return m_path; }
    FIO_FIND* list() { return m_list ? &*m_list : nullptr; }

private:
    FIO_PATH m_path;
    std::optional<FIO_FIND> m_list;
};

struct PROJECT {
    SEARCHED_DIRECTORY directory;
    SEARCHED_DIRECTORY kalvoids;
    SEARCHED_DIRECTORY database;
    std::string output_directory;
};

// Never destroyed: the memory manager asks for these directories after this library's destructors have run.
PROJECT& project() {
    static BRENVOX_NO_DESTRUCTOR<PROJECT> instance;
    return *instance;
}

FIO_PATH s_database_full_name;
std::string s_alternative_database_directory;

SEARCHED_DIRECTORY& project_or_current_directory() {
    if (!project().directory.is_set()) {
        gen_set_project_dir_path(FIO_FILE_SYSTEM::get_current_directory());
    }
    return project().directory;
}

}  // namespace

FIO_FIND* gen_project_directory_list() {
    return project_or_current_directory().list();
}

FIO_FIND* gen_project_kalvoid_list() {
    return project().kalvoids.list();
}

FIO_FIND* gen_database_directory_list() {
    return project().database.list();
}

void gen_set_project_dir_path(std::string directory) {
    const std::string text = FIO_PATH().cd(std::move(directory)).fullpath();
    project().kalvoids.set(gen_with_final_separator(text) + GEN_PROJECT_KALVOIDS_DIR_NAME + '/');
    project().directory.set(text);
}

std::string gen_get_project_dir_path() {
    return project().directory.path().fullpath();
}

FIO_PATH gen_get_project_kalvoids_dir_path() {
    return project().kalvoids.path();
}

std::string gen_get_variant_dir_path_string() {
    const std::string directory = gen_get_project_dir_path();
    return directory.empty() ? directory : directory + GEN_VARIANT_DIR_NAME + '/';
}

FIO_PATH gen_get_sasic_handoff_directory() {
    const std::string directory = gen_get_project_dir_path();
    return (directory.empty() ? "/" : directory) + "sasic/handoff";
}

void gen_set_project_output_directory(const char* directory) {
    FIO_PATH path;
    if (!gen_is_empty_string(directory)) {
        path = FIO_PATH(FIO_FILE_SYSTEM::get_current_directory(), "").cd(directory);
    }
    project().output_directory = path.fullpath();
}

const char* gen_get_project_output_directory() {
    const std::string& output = project().output_directory;
    if (!output.empty() && FIO_FILE_SYSTEM::create(output)) {
        return output.c_str();
    }
    return project_or_current_directory().path().access_fullpath().c_str();
}

void gen_set_db_dir_path(std::string directory) {
    project().database.set(directory);
}

bool gen_check_db_dir_path() {
    return project().database.is_set();
}

FIO_PATH gen_get_db_dir_path() {
    return project().database.path();
}

std::string gen_get_db_dir_path_string() {
    return project().database.path().fullpath();
}

std::string gen_get_incr_db_dir_path_string() {
    std::string directory = gen_with_final_separator(gen_get_db_dir_path_string());
    if (directory.empty()) {
        return directory;
    }
    if (directory != "/") {
        directory.pop_back();
    }
    const std::string_view usual_name = GEN_DB_DIR_NAME;
    directory.resize(directory.ends_with(usual_name) ? directory.size() - usual_name.size() : directory.rfind('/') + 1);
    return directory + GEN_INCR_DB_DIR_NAME + '/';
}

void gen_set_db_dir_full_name(FIO_PATH name) {
    s_database_full_name = std::move(name);
}

FIO_PATH gen_get_db_dir_full_name() {
    return s_database_full_name;
}

std::string gen_generate_pdb_filename(const std::string& base, const std::string& extension,
                                      const std::string* directory) {
    if (directory != nullptr) {
        s_alternative_database_directory = *directory;
    }
    std::string place = gen_get_db_dir_path_string();
    if (!s_alternative_database_directory.empty()) {
        place = FIO_PATH(s_alternative_database_directory).fullpath();
        gen_debug("ALT path is %s", place.c_str());
    }
    return place + base + (extension.empty() ? "" : "." + extension);
}
