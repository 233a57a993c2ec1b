#include "trelk/nuk/mem/mem_address_space.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testing/address_space.h"
#include "testing/child_process.h"

namespace {

using namespace brenvox_testing;

constexpr std::size_t MEGABYTE = 1 << 20;

TEST(MemAddressSpace, ReservesUntilTheLimit) {
    // With 128 MB to spare a reservation of 64 MB fits, and one of 256 MB cannot.
    const CHILD_RESULT result = run_forked([] {
        limit_address_space(128 * MEGABYTE);
        std::_Exit(!mem_reserve_addresses(64 * MEGABYTE) ? 1 : mem_reserve_addresses(256 * MEGABYTE) ? 2 : 0);
    });
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

}  // namespace
