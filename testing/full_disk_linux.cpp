#include "testing/full_disk.h"

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <system_error>

namespace brenvox_testing {
namespace {

// Only the soft limit changes, so that the old one can come back.
uint64_t set_room(uint64_t room) {
    rlimit limit = {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) {
        throw std::system_error(errno, std::generic_category(), "getrlimit");
    }
    const uint64_t old_room = limit.rlim_cur;
    limit.rlim_cur = room;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        throw std::system_error(errno, std::generic_category(), "setrlimit");
    }
    return old_room;
}

}  // namespace

FULL_DISK::FULL_DISK(uint64_t room) : m_old_handler(std::signal(SIGXFSZ, SIG_IGN)) {
    try {
        m_old_room = set_room(room);
    } catch (...) {
        std::signal(SIGXFSZ, m_old_handler);
        throw;
    }
}

FULL_DISK::~FULL_DISK() {
    set_room(m_old_room);
    std::signal(SIGXFSZ, m_old_handler);
}

}  // namespace brenvox_testing
