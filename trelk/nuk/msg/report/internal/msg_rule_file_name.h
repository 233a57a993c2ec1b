#pragma once

#include <string>

#include "trelk/nuk/fio/fio_file_types.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/paths/gen_project.h"

// Rule files lie in the project directory, or in the current one while there is no project.
inline std::string msg_rule_file_name(const std::string& stem, FIO_EXTENSION_TYPE extension) {
    return FIO_PATH(gen_get_project_dir_path()).base(stem).extension(extension).access_fullpath();
}
