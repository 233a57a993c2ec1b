#include "testing/scratch_directory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace brenvox_testing {

SCRATCH_DIRECTORY::SCRATCH_DIRECTORY()
    : m_path(std::filesystem::canonical(std::filesystem::temp_directory_path()) / "scratch.XXXXXX") {
    if (mkdtemp(m_path.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), m_path);
    }
}

SCRATCH_DIRECTORY::~SCRATCH_DIRECTORY() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace brenvox_testing
