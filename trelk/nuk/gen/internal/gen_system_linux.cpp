#include "trelk/nuk/gen/internal/gen_system.h"

#include <sys/random.h>
#include <unistd.h>

#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/thr/thr_loaded_library.h"
#include "trelk/nuk/thr/thr_process.h"

std::string gen_system_executable_file() {
    return osi_text_from_native(thr_get_executable_path());
}

std::string gen_system_loaded_library_file(const std::string& file_name) {
    return osi_text_from_native(thr_loaded_library_file(file_name));
}

std::optional<uint32_t> gen_system_random_bits() {
    uint32_t bits = 0;
    if (TEMP_FAILURE_RETRY(getrandom(&bits, sizeof bits, 0)) != sizeof bits) {
        return std::nullopt;
    }
    return bits;
}
