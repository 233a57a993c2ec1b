#include "trelk/nuk/pdb/internal/pdb_access.h"

#include <sys/stat.h>

#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_sys.h"

namespace {

bool exists_but_refuses(const std::string& path, OSI_ACCESS access) {
    const std::string native = osi_native_path(path);
    return osi_may_access(native, OSI_ACCESS::EXISTS) && !osi_may_access(native, access);
}

}  // namespace

bool pdb_is_unsearchable(const std::string& directory) {
    return exists_but_refuses(directory, OSI_ACCESS::SEARCH);
}

bool pdb_is_write_protected(const std::string& path) {
    struct stat status {};
    return osi_status(path.c_str(), &status) == 0 &&
           ((status.st_mode & S_IWUSR) == 0 || exists_but_refuses(path, OSI_ACCESS::WRITE));
}
