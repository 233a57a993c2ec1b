#include "trelk/nuk/gen/internal/gen_system.h"

#include <sys/random.h>
#include <unistd.h>

#include <cstdlib>

#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/thr/thr_env.h"
#include "trelk/nuk/thr/thr_loaded_library.h"
#include "trelk/nuk/thr/thr_process.h"

std::string gen_system_executable_file() {
    return osi_text_from_native(thr_get_executable_path());
}

std::string gen_system_loaded_library_file(const std::string& file_name) {
    return osi_text_from_native(thr_loaded_library_file(file_name));
}

std::optional<std::string> gen_system_environment_path(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional(osi_text_from_native(value));
}

int gen_system_set_environment_path(const char* name, const std::string& path) {
    return thr_setenv(name, path.empty() ? "" : osi_native_path(path).c_str());
}

std::optional<uint32_t> gen_system_random_bits() {
    uint32_t bits = 0;
    if (TEMP_FAILURE_RETRY(getrandom(&bits, sizeof bits, 0)) != sizeof bits) {
        return std::nullopt;
    }
    return bits;
}
