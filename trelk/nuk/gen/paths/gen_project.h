#pragma once

#include <string>

#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/gen_export.h"

// The project that the process works on. Everything starts empty, and no setter looks at the disk.
// Nothing is locked: change the project from one thread, while no other reads it or searches for files.

// Directories inside a project.
extern GEN_EXPORT const char GEN_DB_DIR_NAME[];
extern GEN_EXPORT const char GEN_ZDV_DIR_NAME[];
extern GEN_EXPORT const char GEN_TOV_DIR_NAME[];
extern GEN_EXPORT const char GEN_PROJECT_KALVOIDS_DIR_NAME[];
extern GEN_EXPORT const char GEN_INCR_DB_DIR_NAME[];
extern GEN_EXPORT const char GEN_VARIANT_DIR_NAME[];

// The project directory, kept simplified and with a final '/'. When a file search or the output directory needs one
// and none is set, the current directory becomes the project directory.
GEN_EXPORT void gen_set_project_dir_path(std::string directory);
GEN_EXPORT std::string gen_get_project_dir_path();

// Directories below it. The first two are empty without a project directory.
GEN_EXPORT FIO_PATH gen_get_project_kalvoids_dir_path();
GEN_EXPORT std::string gen_get_variant_dir_path_string();
GEN_EXPORT FIO_PATH gen_get_sasic_handoff_directory();

// The output directory, kept absolute; null or "" clears it. The getter creates the directory, and answers with the
// project directory when there is none or it cannot be created. Its result is valid until the next setter call.
GEN_EXPORT void gen_set_project_output_directory(const char* directory);
GEN_EXPORT const char* gen_get_project_output_directory();

// The directory of the compiled database, kept as given: end it with '/'.
GEN_EXPORT void gen_set_db_dir_path(std::string directory);
GEN_EXPORT bool gen_check_db_dir_path();  // whether one has been set
GEN_EXPORT FIO_PATH gen_get_db_dir_path();
GEN_EXPORT std::string gen_get_db_dir_path_string();

// The incremental database beside it: "/p/db/" gives "/p/staged_db/", and "/p/a_db/" gives "/p/a_staged_db/".
GEN_EXPORT std::string gen_get_incr_db_dir_path_string();

// A path that is only kept and handed back.
GEN_EXPORT void gen_set_db_dir_full_name(FIO_PATH name);
GEN_EXPORT FIO_PATH gen_get_db_dir_full_name();

// Names the file "<base>.<extension>" in the database directory. A `directory` (ending in '/') takes the database
// directory's place in this call and all later ones, until an empty one is given.
GEN_EXPORT std::string gen_generate_pdb_filename(const std::string& base, const std::string& extension,
                                                 const std::string* directory = nullptr);
