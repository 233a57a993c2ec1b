#pragma once

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/gen_export.h"
#include "trelk/nuk/gen/paths/gen_library_type.h"

// The search for design files, and the library paths along which it runs. A relative name is looked for in
//
//   1. the project directory,
//   2. the database directory,
//   3. the project's library paths,
//   4. the user's library paths,
//   5. the paths of BRENVOX_LIBRARY_PATHS (read once, when a search first gets this far),
//   6. the project's kalvoid directory,
//   7. the default libraries of the installation.
//
// Lists of paths are separated by ';'. Nothing is locked, and a search may set the project directory and build
// lists: use these functions from one thread at a time.

// A library directory of the installation, ending in '/'. A type outside the enumeration is an internal error.
GEN_EXPORT std::string gen_get_library_path(GEN_LIBRARY_TYPE type);

// Whether the file lies in one of the installation's new-kalvoid directories.
GEN_EXPORT bool gen_path_is_new_mf(const FIO_PATH& file);

// Appending skips directories that are listed already.
GEN_EXPORT void gen_set_project_library_paths(std::string directories);
GEN_EXPORT void gen_append_project_library_paths(const std::string& directories);
GEN_EXPORT void gen_remove_project_library_paths(const std::string& directories);
GEN_EXPORT std::string gen_get_project_library_paths();

GEN_EXPORT void gen_set_user_library_paths(std::string directories);
GEN_EXPORT std::string gen_get_user_library_paths();

// Only kept and handed back; no search uses them.
GEN_EXPORT void gen_set_user_ip_search_paths(std::string directories);
GEN_EXPORT std::string gen_get_user_ip_search_paths();

// The lists that the search really uses; they stay the library's, and callers may change them.
// The project's is null until its library paths have been set.
GEN_EXPORT std::list<FIO_PATH>* gen_get_default_lib_fio_paths();
GEN_EXPORT std::list<FIO_PATH>* gen_project_lib_fio_paths();

// The first file of that name, or an empty path. An absolute name is only tested for existence.
GEN_EXPORT FIO_PATH gen_find_file(const std::string& name);

// Remembers every answer of gen_find_file, "not found" included, until the cache is destroyed.
GEN_EXPORT FIO_PATH gen_find_file_cache_assisted(const std::string& name);
GEN_EXPORT void gen_destroy_find_file_cache();

// Searches the installation's EDA libraries, which gen_find_file leaves out, and nothing else.
GEN_EXPORT FIO_PATH gen_find_eda_file(const std::string& name);

// The first regular file of that name in a directory of PATH, or "". The flag is not read.
GEN_EXPORT std::string gen_find_in_path(const std::string& name, bool unused = false);

// Searches as gen_find_file, and then beside the including file. Only in the second case is `*found_as_named` filled:
// with the same file, spelt from `including_file_as_named`. Every pointer may be null.
GEN_EXPORT bool gen_find_include_file(const char* name, const char* including_file, const char* including_file_as_named,
                                      std::string* found, std::string* found_as_named);

// The path relative to the project directory when it lies below it (a relative one is searched for first), and else
// the path as given. Null is an internal error.
GEN_EXPORT std::string gen_get_relative_path_if_starts_with_project_dir(const char* path);

// Where a source file was found.
enum GEN_LIBRARY_PATHS_ENUM {
    GEN_PATHS_PROJECT_DIRECTORY = 1,
    GEN_PATHS_DATABASE_DIRECTORY = 2,
    GEN_PATHS_PROJECT_LIBRARIES = 3,
    GEN_PATHS_DEFAULT_LIBRARIES = 4,  // the project's kalvoid directory counts among them
    GEN_PATHS_USER_LIBRARIES = 5,
    GEN_PATHS_ENVIRONMENT_LIBRARIES = 6,
};

using GEN_SOURCE_FILES = std::vector<std::pair<GEN_LIBRARY_PATHS_ENUM, FIO_PATH>>;

// Appends to `result` the first file of the design entity `name` in each source language, and tells whether `result`
// now holds any. Files in the new-kalvoid directory of another device family are passed over; meeting such a file
// with a family that has no such directory is an internal error, and so is a null family.
GEN_EXPORT bool gen_get_source_files(const std::string& name, GEN_SOURCE_FILES* result, const char* family_name);
