#pragma once

#include <span>

#include "trelk/nuk/fio/fio_find.h"
#include "trelk/nuk/gen/paths/gen_path.h"

// The directory lists of the file search. A list that has not been set is null.

FIO_FIND* gen_project_directory_list();  // makes the current directory the project's when there is none
FIO_FIND* gen_project_kalvoid_list();
FIO_FIND* gen_database_directory_list();

// Both are built at their first use.
FIO_FIND* gen_default_library_list();
FIO_FIND* gen_eda_library_list();

struct GEN_SEARCH_STEP {
    GEN_LIBRARY_PATHS_ENUM origin;
    FIO_FIND* (*prepare_list)();
};

// The order in which design files are searched.
std::span<const GEN_SEARCH_STEP> gen_search_steps();
