#include "trelk/nuk/thr/thr_host_name.h"

#include <gtest/gtest.h>

#include "testing/child_process.h"

namespace {

using namespace brenvox_testing;

TEST(HostName, IsTheSystemsWithoutTheDomain) {
    const CHILD_RESULT python =
        run_child({"python3", "-c", "import socket; print(socket.gethostname().split('.')[0], end='')"});
    ASSERT_EQ(python.exit_code, 0) << python.err;
    ASSERT_FALSE(python.out.empty());
    EXPECT_EQ(thr_get_dns_host_name(), python.out);
}

}  // namespace
