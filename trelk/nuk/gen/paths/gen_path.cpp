#include "trelk/nuk/gen/paths/gen_path.h"

#include <algorithm>
#include <string_view>

#include "trelk/h/gen_profile_bins_sys.h"
#include "trelk/nuk/fio/fio_file_ext_type_info.h"
#include "trelk/nuk/gen/internal/gen_check.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/gen/paths/gen_project.h"
#include "trelk/nuk/gen/paths/internal/gen_search_lists.h"
#include "trelk/nuk/gen/text/gen_cstring.h"

namespace {

constexpr const char* LIBRARY_DIRECTORIES[] = {
#define GEN_LIBRARY_DIRECTORY(enumerator, directory) directory,
    GEN_LIBRARY_TABLE(GEN_LIBRARY_DIRECTORY)
#undef GEN_LIBRARY_DIRECTORY
};

struct FAMILY_LIBRARY {
    GEN_LIBRARY_TYPE type;
    std::string_view family;
};

constexpr FAMILY_LIBRARY FAMILY_LIBRARIES[] = {
    {GEN_LIB_NEW_KALVOIDS_CAVREL, "Cavrel"},      {GEN_LIB_NEW_KALVOIDS_DORNAK, "Dornak"},
    {GEN_LIB_NEW_KALVOIDS_FELMAR_A, "Felmar A"},  {GEN_LIB_NEW_KALVOIDS_FELMAR_B1, "Felmar B"},
    {GEN_LIB_NEW_KALVOIDS_FELMAR_B2, "Felmar B"}, {GEN_LIB_NEW_KALVOIDS_FELMAR_B3, "Felmar B"},
};

// In the order in which the files of one directory are reported.
constexpr FIO_FILE_TYPE SOURCE_TYPES[] = {FIO_FILE_EDIF,        FIO_FILE_VERILOG_MAPPING,  FIO_FILE_HDL,
                                          FIO_FILE_VERILOG,     FIO_FILE_SYSTEMVERILOG,    FIO_FILE_VHDL,
                                          FIO_FILE_SCHEMATIC,   FIO_FILE_LEGACY_SCHEMATIC, FIO_FILE_CPP_DESIGN,
                                          FIO_FILE_SIGNAL_MODEL};

using SOURCE_TYPE_LIST = std::list<FIO_FILE_TYPE>;

bool lies_in(const FIO_PATH& file, GEN_LIBRARY_TYPE library) {
    return FIO_PATH(file.full_directory()) == gen_get_library_path(library);
}

// The family in whose new-kalvoid directory the file lies; empty when there is none.
std::string_view family_of(const FIO_PATH& file) {
    const auto library = std::ranges::find_if(
        FAMILY_LIBRARIES, [&](const FAMILY_LIBRARY& candidate) { return lies_in(file, candidate.type); });
    return library == std::end(FAMILY_LIBRARIES) ? "" : library->family;
}

bool belongs_to_other_family(const FIO_PATH& file, std::string_view family) {
    const std::string_view owner = family_of(file);
    if (owner.empty()) {
        return false;
    }
    if (std::ranges::count(FAMILY_LIBRARIES, family, &FAMILY_LIBRARY::family) == 0) {
        GEN_FAIL(("The device family chosen does not have support for kalvoid " + file.filename()).c_str());
    }
    return owner != family;
}

bool has_type(const FIO_PATH& file, FIO_FILE_TYPE type) {
    return gen_stricmp(('.' + file.extension()).c_str(), fio_get_default_extension_string(type)) == 0;
}

// The entity's files of the wanted types, directory by directory.
std::list<FIO_PATH> list_sources(FIO_FIND& list, const std::string& name, const SOURCE_TYPE_LIST& wanted) {
    // Only a wildcard finds an extension in any letter case, but it also finds "TOP.v" and "top.old.v" for "top".
    std::list<FIO_PATH> files;
    list.find_all(name, {"*"}, &files);
    const std::string base = FIO_PATH(name).base();
    files.remove_if([&](const FIO_PATH& file) {
        return (file.base() != base && !gen_has_wildcard_chars(base.c_str())) ||
               std::ranges::none_of(wanted, [&](FIO_FILE_TYPE type) { return has_type(file, type); });
    });
    return files;
}

// Reports the first file of each wanted type, which is then no longer wanted.
void take_sources(const std::list<FIO_PATH>& files, GEN_LIBRARY_PATHS_ENUM origin, SOURCE_TYPE_LIST& wanted,
                  GEN_SOURCE_FILES& result) {
    for (auto first = files.begin(); first != files.end();) {
        const auto next_directory = std::find_if(
            first, files.end(), [&](const FIO_PATH& file) { return file.full_directory() != first->full_directory(); });
        for (const FIO_FILE_TYPE type : SOURCE_TYPES) {
            const auto match =
                std::find_if(first, next_directory, [&](const FIO_PATH& file) { return has_type(file, type); });
            if (match != next_directory && wanted.remove(type) > 0) {
                result.emplace_back(origin, *match);
            }
        }
        first = next_directory;
    }
}

}  // namespace

std::string gen_get_library_path(GEN_LIBRARY_TYPE type) {
    GEN_CHECK_TEXT(type >= 0 && type < GEN_LIB_SIZE, "type < (GEN_LIBRARY_TYPE)GEN_LIB_SIZE");
    return gen_get_brenvox_path() + LIBRARY_DIRECTORIES[type];
}

bool gen_path_is_new_mf(const FIO_PATH& file) {
    return !family_of(file).empty() || lies_in(file, GEN_LIB_NEW_KALVOIDS_COMMON);
}

std::string gen_get_relative_path_if_starts_with_project_dir(const char* path) {
    GEN_CHECK(path != NULL);
    FIO_PATH file = path;
    if (!file.fullpath().empty() && file.relative()) {
        file = gen_find_file(path);
    }
    const std::string text = file.fullpath();
    const std::string project = gen_get_project_dir_path();
    const std::string front = text.substr(0, project.size());
    const bool is_below = file.absolute() && front.ends_with('/') && FIO_PATH(front) == project;
    return is_below ? text.substr(front.size()) : path;
}

bool gen_get_source_files(const std::string& name, GEN_SOURCE_FILES* result, const char* family_name) {
    const GEN_PROFILER profiler("GEN", "gen_get_source_files");
    GEN_CHECK(family_name != 0);
    SOURCE_TYPE_LIST wanted(std::begin(SOURCE_TYPES), std::end(SOURCE_TYPES));
    for (const GEN_SEARCH_STEP& step : gen_search_steps()) {
        FIO_FIND* list = step.prepare_list();
        if (list == nullptr || wanted.empty()) {
            continue;
        }
        std::list<FIO_PATH> files = list_sources(*list, name, wanted);
        if (list == gen_default_library_list()) {
            files.remove_if([&](const FIO_PATH& file) { return belongs_to_other_family(file, family_name); });
        }
        take_sources(files, step.origin, wanted, *result);
    }
    return !result->empty();
}
