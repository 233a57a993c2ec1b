#include "trelk/nuk/mem/mem_address_space.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "testing/child_process.h"

namespace {

using namespace brenvox_testing;

constexpr std::size_t MEGABYTE = 1 << 20;

std::size_t addresses_in_use() {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST(MemAddressSpace, ReservesUntilTheLimit) {
    // With 128 MB to spare a reservation of 64 MB fits, and one of 256 MB cannot.
    const CHILD_RESULT result = run_forked([] {
        const rlimit limit{addresses_in_use() + 128 * MEGABYTE, RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0) {
            _exit(3);
        }
        _exit(!mem_reserve_addresses(64 * MEGABYTE) ? 1 : mem_reserve_addresses(256 * MEGABYTE) ? 2 : 0);
    });
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

}  // namespace
