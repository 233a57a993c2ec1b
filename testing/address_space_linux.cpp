#include "testing/address_space.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace brenvox_testing {
namespace {

uint64_t addresses_in_use() {
    uint64_t pages = 0;
    if (!(std::ifstream("/proc/self/statm") >> pages)) {
        throw std::runtime_error("cannot read /proc/self/statm");
    }
    return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

void limit_address_space(uint64_t room) {
    rlimit limit = {};
    if (getrlimit(RLIMIT_AS, &limit) != 0) {
        throw std::system_error(errno, std::generic_category(), "getrlimit");
    }
    limit.rlim_cur = addresses_in_use() + room;
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        throw std::system_error(errno, std::generic_category(), "setrlimit");
    }
}

}  // namespace brenvox_testing
