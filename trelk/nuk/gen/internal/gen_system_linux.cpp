#include "trelk/nuk/gen/internal/gen_system.h"

#include <link.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/thr/thr_process.h"

namespace {

std::string resolved(const char* path) {
    char buffer[PATH_MAX];
    return realpath(path, buffer) != nullptr ? osi_text_from_native(buffer) : "";
}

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

std::string gen_system_executable_file() {
    return osi_text_from_native(thr_get_executable_path());
}

std::string gen_system_loaded_library_file(const std::string& file_name) {
    LIBRARY_SEARCH search{.wanted = file_name, .found = {}};
    dl_iterate_phdr(examine_loaded_object, &search);
    return resolved(search.found.c_str());
}

std::optional<uint32_t> gen_system_random_bits() {
    uint32_t bits = 0;
    if (TEMP_FAILURE_RETRY(getrandom(&bits, sizeof bits, 0)) != sizeof bits) {
        return std::nullopt;
    }
    return bits;
}

bool gen_system_reserve_addresses(size_t size) {
    return mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0) != MAP_FAILED;
}
