#include "trelk/nuk/thr/thr_loaded_library.h"

#include <link.h>

#include <climits>
#include <cstdlib>
#include <string_view>

namespace {

struct LIBRARY_SEARCH {
    std::string_view wanted;
    std::string found;
};

int examine_loaded_object(dl_phdr_info* object, size_t /*size*/, void* context) {
    auto& search = *static_cast<LIBRARY_SEARCH*>(context);
    const std::string_view path = object->dlpi_name;
    if (path != search.wanted && path.substr(path.rfind('/') + 1) != search.wanted) {
        return 0;
    }
    search.found = path;
    return 1;
}

}  // namespace

std::string thr_loaded_library_file(const std::string& file_name) {
    LIBRARY_SEARCH search{.wanted = file_name, .found = {}};
    if (file_name.empty() || dl_iterate_phdr(examine_loaded_object, &search) == 0) {
        return {};
    }
    char resolved[PATH_MAX];
    return realpath(search.found.c_str(), resolved) != nullptr ? resolved : "";
}
